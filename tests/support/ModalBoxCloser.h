#pragma once
// Closes each modal box as soon as it is open, for as long as it lives: for a test that runs
// commands one after another and looks only at which handler ran, not at the box one of them
// opens (the about box). It answers no box; closing one is its cancel.

#include <QApplication>
#include <QTimer>
#include <QWidget>

class ModalBoxCloser {
  public:
    ModalBoxCloser() {
        QObject::connect(&m_poll, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
        m_poll.start(10);
    }

  private:
    QTimer m_poll;
};
