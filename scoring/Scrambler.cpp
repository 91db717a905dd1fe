#include "engine/Window1.h"

// Placeholder until this part lands.
QString Window1::decpw(const QString&) { return {}; }
QString Window1::encpw(const QString&) { return {}; }
