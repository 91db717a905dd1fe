#pragma once
// The help window's text: paragraphs one to a line, lines separated by
// carriage returns (none after the last), headings in capitals.
#include <QString>

namespace options {

QString helpText();

}  // namespace options
