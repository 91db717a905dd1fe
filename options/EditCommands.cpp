#include "options/EditCommands.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace options {
namespace {

void deleteSelection(QLineEdit& edit) { edit.del(); }
template <class Edit>
void deleteSelection(Edit& edit) { edit.textCursor().removeSelectedText(); }

// The three kinds of text control share these operations by name; each
// leaves a read-only text alone for the commands that would change it.
template <class Edit>
void apply(EditCommand command, Edit& edit) {
    switch (command) {
        case EditCommand::Undo: edit.undo(); break;
        case EditCommand::Cut: edit.cut(); break;
        case EditCommand::Copy: edit.copy(); break;
        case EditCommand::Paste: edit.paste(); break;
        case EditCommand::Delete:
            if (!edit.isReadOnly()) deleteSelection(edit);
            break;
        case EditCommand::SelectAll: edit.selectAll(); break;
    }
}

}  // namespace

void applyEditCommand(EditCommand command, QWidget* focus) {
    if (auto* line = qobject_cast<QLineEdit*>(focus)) apply(command, *line);
    else if (auto* text = qobject_cast<QTextEdit*>(focus)) apply(command, *text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) apply(command, *plain);
}

}  // namespace options
