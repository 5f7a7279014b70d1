# The controls Qt lacks and the pictures drawn by our code, compiled into quillo_ui.
set(QUILLO_UI_CONTROLS
)
