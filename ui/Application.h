#pragma once
// What the program sets on its application object before it makes a window: the title taken
// from the program file's name, the classic look its windows were designed for, and Qt's own
// texts in Romanian.

class QApplication;

void SetUpApplication(QApplication& application);
