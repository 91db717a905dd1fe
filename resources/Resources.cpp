/*
 * Loads pictures and sounds by name on first use and hands out plain pointers to objects that one
 * shared Store goes on owning. Pictures come from the compiled-in resources and sounds from a data
 * folder on disk, unless a test folder is set. A failed picture load is tried again at the next
 * request, while a failed sound stays missing until a reset. The named functions at the end only
 * call picture() and sound().
 */
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/Sound.h"

// Resources compiled into a static library are registered by hand, once.
static void initPictureResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays outside res. The
    // static's initialiser runs once, however many pictures are opened.
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)done;
}

namespace res {
namespace {

// Pictures whose files carry four pixels per drawn pixel and are drawn by Qt
// at their device-independent size (backdrops and button icons).
constexpr qreal kHiResRatio = 4.0;
// The match is by exact case. A listed picture 400 pixels wide counts as 100 units wide; one not
// listed keeps the ratio it was loaded with.
const QStringList kHiResNames = {
    "canvasback", "go",      "stop", "repeat", "options", "optionslight", "results", "resultslight",
    "help",       "newtest", "play", "smallstop", "l1",   "l2",           "l3",      "l4",
    "l5",         "l6",      "l7",   "l8",     "l1t",     "t24",          "t34",     "t44",
    "t54"};

// Tells a sound not yet asked for from one that failed: the latter has `tried` set and no sound.
struct KeptSound {
    bool tried = false;
    std::unique_ptr<Sound> sound;
};

struct Store {
    std::map<QString, std::unique_ptr<Picture>> pictures;  // only successful loads
    std::map<QString, KeptSound> sounds;
    QString pictureFolder;  // test override; empty: the resource system
    QString soundFolder;    // test override; empty: the normal search
    // Objects handed out before a reset, kept alive so old pointers stay valid.
    std::vector<std::unique_ptr<Picture>> oldPictures;
    std::vector<std::unique_ptr<Sound>> oldSounds;
};

// Built at the first call, so it does not depend on the order in which files initialise their
// statics.
Store& store() {
    static Store s;
    return s;
}

QString picturePath(const QString& name) {
    const QString& folder = store().pictureFolder;
    // With the folder "/tmp/p" the name "go" gives "/tmp/p/go.png", otherwise ":/pictures/go.png".
    if (!folder.isEmpty()) return QDir(folder).filePath(name + ".png");
    return ":/pictures/" + name + ".png";
}

std::unique_ptr<Picture> openPicture(const QString& name) {
    initPictureResources();
    auto image = std::make_unique<Picture>(picturePath(name));
    // QImage reports a missing or unreadable file by being null, not by throwing.
    if (image->isNull()) return nullptr;
    if (kHiResNames.contains(name)) image->setDevicePixelRatio(kHiResRatio);
    return image;
}

}  // namespace

// The names picture() accepts. A new picture needs its entry here besides its file, or it is
// refused before any load.
const QStringList& pictureNames() {
    static const QStringList names = {
        "crot",   "CR",      "quav",         "sniff",   "semi",         "saus",   "wood",   "dobe",
        "trip",   "cq",      "dqsq",         "rtrip",   "ssssss",       "ssqq",   "ssssq",  "qssss",
        "eef",    "rttt",    "rqs",          "sddss",   "ddddss",       "sdddds", "sssss",  "ssrss",
        "sssrs",  "canvasback", "cover",     "go",      "stop",         "repeat", "options", "optionslight",
        "results", "resultslight", "help",   "newtest", "bdot",         "bbdot",  "gdot",   "bldot",
        "rdot",   "play",    "smallstop",    "l1",      "l2",           "l3",     "l4",     "l5",
        "l6",     "l7",      "l8",           "l1t",     "t24",          "t34",    "t44",    "t54"};
    return names;
}

const QStringList& soundNames() {
    static const QStringList names = {"hi", "low", "c", "d", "e", "f", "g", "a", "ch"};
    return names;
}

Picture* picture(const QString& name) {
    auto& kept = store().pictures;
    if (auto it = kept.find(name); it != kept.end()) return it->second.get();
    if (!pictureNames().contains(name)) return nullptr;
    std::unique_ptr<Picture> image = openPicture(name);
    if (!image) return nullptr;  // not kept: the next call tries again
    // The map owns the picture through a pointer, so the address handed out stays the same as more
    // are added.
    return (kept[name] = std::move(image)).get();
}

// Gives the first candidate that exists as a folder, without looking at the files in it, or an
// empty string when there is none. A program in /opt/b/bin asking for "sounds" tries
// /opt/b/share/beatlark/sounds first. The program's own path is known only once the application
// object exists.
QString dataFolder(const QString& subfolder) {
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + "/../share/beatlark/" + subfolder;
    // The source tree before the configured prefix, so a program run from
    // its build tree never picks up the files of an older installation.
    candidates << QStringLiteral(BEATLARK_SOURCE_RESOURCES "/") + subfolder
               << QStringLiteral(BEATLARK_INSTALL_RESOURCES "/") + subfolder;
    for (const QString& dir : candidates)
        if (QFileInfo(dir).isDir()) return QDir(dir).absolutePath();
    return {};
}

QString soundFolder() {
    // A test folder wins without a check that it exists.
    if (!store().soundFolder.isEmpty()) return store().soundFolder;
    return dataFolder(QStringLiteral("sounds"));
}

Sound* sound(const QString& name) {
    if (!soundNames().contains(name)) return nullptr;
    // This adds an entry when there is none, so the name is checked first to keep unknown names
    // out of the map.
    KeptSound& kept = store().sounds[name];
    if (kept.tried) return kept.sound.get();
    kept.tried = true;  // before anything else: a failed attempt is never repeated
    const QString folder = soundFolder();
    // A missing folder counts as the one attempt as well, so setting a folder later does not help
    // this name before resetForTesting().
    if (folder.isEmpty()) return nullptr;
    kept.sound = Sound::open(QDir(folder).filePath(name + ".wav"));
    return kept.sound.get();
}

// These change only later loads; what is already kept stays until resetForTesting().
void setPictureFolderForTesting(const QString& folder) { store().pictureFolder = folder; }
void setSoundFolderForTesting(const QString& folder) { store().soundFolder = folder; }

// Empties both maps so that every name loads afresh, while the objects move to the old lists and
// live on until the program ends. The moves must come before the clears, which would otherwise
// delete them. The test folders stay set.
void resetForTesting() {
    Store& s = store();
    for (auto& [name, image] : s.pictures) s.oldPictures.push_back(std::move(image));
    for (auto& [name, kept] : s.sounds)
        if (kept.sound) s.oldSounds.push_back(std::move(kept.sound));
    s.pictures.clear();
    s.sounds.clear();
}

// The argument serves as function name and as resource name: crot becomes crot(), which returns
// picture("crot"). It must also be in pictureNames(), or the function returns nullptr.
#define BEATLARK_PICTURE(n) \
    Picture* n() { return picture(QStringLiteral(#n)); }
#define BEATLARK_SOUND(n) \
    Sound* n() { return sound(QStringLiteral(#n)); }

BEATLARK_PICTURE(crot) BEATLARK_PICTURE(CR) BEATLARK_PICTURE(quav) BEATLARK_PICTURE(sniff)
BEATLARK_PICTURE(semi) BEATLARK_PICTURE(saus) BEATLARK_PICTURE(wood) BEATLARK_PICTURE(dobe)
BEATLARK_PICTURE(trip) BEATLARK_PICTURE(cq) BEATLARK_PICTURE(dqsq) BEATLARK_PICTURE(rtrip)
BEATLARK_PICTURE(ssssss) BEATLARK_PICTURE(ssqq) BEATLARK_PICTURE(ssssq) BEATLARK_PICTURE(qssss)
BEATLARK_PICTURE(eef) BEATLARK_PICTURE(rttt) BEATLARK_PICTURE(rqs) BEATLARK_PICTURE(sddss)
BEATLARK_PICTURE(ddddss) BEATLARK_PICTURE(sdddds) BEATLARK_PICTURE(sssss) BEATLARK_PICTURE(ssrss)
BEATLARK_PICTURE(sssrs)
BEATLARK_PICTURE(canvasback) BEATLARK_PICTURE(cover)
BEATLARK_PICTURE(go) BEATLARK_PICTURE(stop) BEATLARK_PICTURE(repeat) BEATLARK_PICTURE(options)
BEATLARK_PICTURE(optionslight) BEATLARK_PICTURE(results) BEATLARK_PICTURE(resultslight)
BEATLARK_PICTURE(help) BEATLARK_PICTURE(newtest) BEATLARK_PICTURE(play) BEATLARK_PICTURE(smallstop)
BEATLARK_PICTURE(bdot) BEATLARK_PICTURE(bbdot) BEATLARK_PICTURE(gdot) BEATLARK_PICTURE(bldot)
BEATLARK_PICTURE(rdot)
BEATLARK_PICTURE(l1) BEATLARK_PICTURE(l2) BEATLARK_PICTURE(l3) BEATLARK_PICTURE(l4)
BEATLARK_PICTURE(l5) BEATLARK_PICTURE(l6) BEATLARK_PICTURE(l7) BEATLARK_PICTURE(l8)
BEATLARK_PICTURE(l1t) BEATLARK_PICTURE(t24) BEATLARK_PICTURE(t34) BEATLARK_PICTURE(t44)
BEATLARK_PICTURE(t54)

BEATLARK_SOUND(hi) BEATLARK_SOUND(low) BEATLARK_SOUND(c) BEATLARK_SOUND(d) BEATLARK_SOUND(e)
BEATLARK_SOUND(f) BEATLARK_SOUND(g) BEATLARK_SOUND(a) BEATLARK_SOUND(ch)

}  // namespace res
