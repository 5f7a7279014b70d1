# The controls Qt lacks (in controls/) and the pictures the build drew, compiled into quillo_ui.
set(QUILLO_UI_CONTROLS
  ${CMAKE_CURRENT_LIST_DIR}/Artwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/Bevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/BevelPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/ColorDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/MediaPlayerControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/MessageDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/MonthCalendar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/SimpleComboBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/StatusBar.cpp
)
