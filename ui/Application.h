#pragma once
// What the program sets on its application object before it makes a window: the title taken
// from the program file's name and the classic look its windows were designed for.

class QApplication;

void SetUpApplication(QApplication& application);
