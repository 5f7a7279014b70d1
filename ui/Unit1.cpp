#include "Unit1.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle("Varnel Quillo");
    resize(770, 541);
}
