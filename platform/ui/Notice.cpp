/*
 * Posts the opening of a warning box to the scheduler, holding the parent through a QPointer so
 * that a parent deleted before the task runs gets no box.
 */
#include "platform/ui/Notice.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/Scheduler.h"

namespace ui {

void postNotice(QWidget* parent, const QString& text) {
    platform::scheduler().post([owner = QPointer<QWidget>(parent), text] {
        if (!owner) return;
        auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, owner);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->show();
    });
}

}  // namespace ui
