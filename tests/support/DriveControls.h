#pragma once
// Drives a window's controls as a user would, finding each by its object name: clicks a
// button, triggers a menu item, types into a text box, picks an entry of the result list. A
// control that does not exist fails the test instead of passing silently.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include "tests/support/TypeText.h"
#include "ui/controls/SimpleComboBox.h"

template <typename T>
T* Control(QWidget* window, const char* name) {
    T* control = window->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << "no control named " << name;
    return control;
}

inline void Click(QWidget* window, const char* name) {
    if (auto* button = Control<QAbstractButton>(window, name)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

inline void Trigger(QWidget* window, const char* name) {
    if (auto* item = Control<QAction>(window, name)) {
        item->trigger();
    }
}

// Replaces what the box holds by `text`, typed key by key.
inline void TypeInto(QWidget* window, const char* name, const QString& text) {
    if (auto* box = Control<QLineEdit>(window, name)) {
        box->selectAll();
        box->del();
        TypeText(box, text);
    }
}

// Clicks entry `index` (0 is the top) of a simple combo box's list.
inline void PickEntry(TSimpleComboBox* combo, int index) {
    QListWidget* list = combo->listWidget();
    const QRect place = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}
