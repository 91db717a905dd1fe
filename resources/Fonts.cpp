#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include "resources/Resources.h"

// The forms name fonts that free systems lack. Liberation Sans has Arial's
// metrics; TeX Gyre Bonum Bold (a Bookman) is the nearest free relative of
// the heavy, soft-serifed Cooper Black. Both are bundled so the program looks
// the same everywhere. The Bonum copy is renamed "Beatlark Display", so its
// family has that one heavy face and plain requests get it too; installed
// copies of Liberation and Bonum serve when the bundle is missing.
namespace res {
namespace {

const char* const kSans = "Liberation Sans";
const char* const kDisplay = "Beatlark Display";

const QStringList kBundled = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                              "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf",
                              "BeatlarkDisplay-Bold.otf"};
const QStringList kSystemCopies = {"/usr/share/fonts/truetype/liberation2",
                                   "/usr/share/fonts/truetype/liberation"};

bool isDisplayName(const QString& name) {
    return name.compare(QLatin1String("Cooper Black"), Qt::CaseInsensitive) == 0;
}

void addFont(const QString& file) {
    const QString bundled = dataFolder(QStringLiteral("fonts"));
    if (!bundled.isEmpty() && QFontDatabase::addApplicationFont(QDir(bundled).filePath(file)) >= 0)
        return;
    for (const QString& dir : kSystemCopies)
        if (QFontDatabase::addApplicationFont(QDir(dir).filePath(file)) >= 0) return;
}

}  // namespace

void installFonts() {
    static bool done = false;
    if (done || !QGuiApplication::instance()) return;
    done = true;
    for (const QString& file : kBundled) addFont(file);
    for (const char* name : {"Arial", "Arial Bold", "Arial Bold Italic", "Helvetica", "System"})
        QFont::insertSubstitution(QString::fromLatin1(name), QString::fromLatin1(kSans));
    // Qt matches family names without regard to case, so this covers
    // "cooper black" as well.
    QFont::insertSubstitutions(QStringLiteral("Cooper Black"),
                               {QString::fromLatin1(kDisplay), QStringLiteral("TeX Gyre Bonum")});
    QFont::insertSubstitution(QString::fromLatin1(kDisplay), QStringLiteral("TeX Gyre Bonum"));
}

QFont formFont(const QString& name, double pointSize, bool bold) {
    const bool display = isDisplayName(name);
    QFont font(QString::fromLatin1(display ? kDisplay : kSans));
    if (!display && name != QLatin1String("Arial") && !name.startsWith(QLatin1String("Arial ")) &&
        name != QLatin1String("Helvetica") && name != QLatin1String("System"))
        font.setFamily(name);  // a name we do not map keeps Qt's own matching
    if (pointSize > 0) font.setPointSizeF(pointSize);
    font.setBold(bold || display || name.contains(QLatin1String("Bold")));
    font.setItalic(name.contains(QLatin1String("Italic")));
    return font;
}

QFont formPixelFont(const char* name, int pixelSize, bool bold) {
    QFont font = formFont(QString::fromLatin1(name), 0, bold);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    return font;
}

}  // namespace res
