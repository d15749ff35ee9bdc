#pragma once
// The message boxes a window test has made the program show.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace kovu3::test {

// The texts of the message boxes open now.
inline QStringList MessagesShown() {
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            texts << box->text();
    return texts;
}

inline void CloseMessages() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget)) box->close();
}

}  // namespace kovu3::test
