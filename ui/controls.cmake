# The controls Qt lacks and the pictures drawn by our code, compiled into quillo_ui.
set(QUILLO_UI_CONTROLS
  ${CMAKE_CURRENT_LIST_DIR}/Artwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BevelPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonthCalendar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimpleComboBox.cpp
)
