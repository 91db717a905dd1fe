#include "engine/Window1.h"

// Placeholder until this part lands.
QString Window1::createnote(Integer) { return QStringLiteral("0"); }
