#pragma once
// The Edit menu's commands, acting on the text control that has the
// keyboard focus; on any other widget they do nothing.
class QWidget;

namespace options {

enum class EditCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

void applyEditCommand(EditCommand command, QWidget* focus);

}  // namespace options
