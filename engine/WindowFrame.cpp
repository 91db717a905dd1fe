#include "engine/WindowFrame.h"

#include <QVBoxLayout>

#include "engine/Window1.h"
#include "options/MenuBar.h"
#include "platform/ui/WindowTitle.h"

namespace mainwindow {
namespace {

const char* const kFormName = "form";

void paintWhite(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

void buildFrame(Window1& window) {
    // The menu bar comes first, before the window's other settings.
    auto* frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->setMenuBar(MainMenuBar::get());
    // The window is exactly its content: the player cannot resize it, and
    // only the program changes its width.
    frame->setSizeConstraint(QLayout::SetFixedSize);

    auto* form = new QWidget(&window);
    form->setObjectName(QLatin1String(kFormName));
    form->setFixedSize(kNormalWidth, kFormHeight);
    frame->addWidget(form);

    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    window.setWindowTitle(QString());
    ui::keepSystemTitleEmpty(window);
    paintWhite(&window);
    paintWhite(form);
    frame->activate();
}

QWidget* formArea(Window1& window) {
    return window.findChild<QWidget*>(QLatin1String(kFormName), Qt::FindDirectChildrenOnly);
}

void setViewWidth(Window1& window, int width) {
    QWidget* form = formArea(window);
    if (!form) return;
    form->setFixedWidth(width);
    // Apply at once, so the window's width reads back the new value.
    if (window.layout()) window.layout()->activate();
}

}  // namespace mainwindow
