#pragma once
// Records every paint event of every widget of the application while it lives: which widget
// (by object name) was painted and the region it was asked to repaint. Tests use it to show
// what a change makes the window draw again.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <vector>

class PaintWatch : public QObject {
  public:
    struct Painted {
        const QWidget* widget;
        QString name;
        QRegion region;
    };

    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    const std::vector<Painted>& Paints() const { return m_paints; }
    int CountFor(const QWidget* widget) const {
        int count = 0;
        for (const Painted& p : m_paints) {
            count += p.widget == widget ? 1 : 0;
        }
        return count;
    }
    void Clear() { m_paints.clear(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_paints.push_back({static_cast<QWidget*>(watched), watched->objectName(),
                                static_cast<QPaintEvent*>(event)->region()});
        }
        return false;
    }

  private:
    std::vector<Painted> m_paints;
};
