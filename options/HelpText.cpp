/*
 * Supplies the help window's whole text as one string. The paragraphs stand in a list built once,
 * and each call joins them afresh with carriage returns, which the help window turns into newlines
 * before showing them. Nothing here is read from the settings or the controls: the levels, tempo
 * range, accuracy choices and button names are plain words. A change to the level ranges in
 * kLevels, to the rows of accuracyRows() or to a caption on a window therefore needs a matching
 * change here by hand.
 */
#include "options/HelpText.h"

#include <QStringList>

namespace options {

// Returns a new string on each call, so a caller may alter its copy, as shownLines() does, without
// touching the stored list. The help window sets the words as plain text, so a tag written here
// would appear literally.
QString helpText() {
    // A comma ends a line of the help; adjacent literals without one are joined by the compiler
    // into a single paragraph. A missing comma therefore runs two paragraphs together, and a
    // continued literal needs its space before the closing quote. Each empty string gives a blank
    // line: "HOW TO PLAY", "" and the next entry become the heading, two carriage returns and the
    // paragraph. Entries with no empty string between them, such as the IMPORTANT line and the one
    // before it, follow each other without a gap.
    static const QStringList lines = {
        "HOW TO PLAY",
        "",
        "If you do not use a MIDI keyboard or other MIDI device, skip to the line marked ****.",
        "",
        "Beatlark can take your playing from the computer keys or from a MIDI device. Choose which in "
        "the INPUT METHOD section of the OPTIONS window. If you have more than one MIDI interface, a list "
        "of them is shown when you choose MIDI, each with its name and number: click the one you want "
        "to use.",
        "",
        "A MIDI device that you plug in while the program is running is not seen until you quit and "
        "start the program again. If your device is not in the list, check that it is connected and "
        "switched on, then start the program again.",
        "",
        "If you tick \"Midi input plays a sound\", every key you press on your MIDI device plays the note "
        "that you struck, so you hear what you play.",
        "",
        "****",
        "",
        "Before you start a test, click the OPTIONS button to set the level. The first two levels use "
        "only their own rhythm groups; from the third level on, each level also includes all the "
        "rhythms of the levels before it. You set the time signature and the number of bars in a test "
        "there as well.",
        "",
        "Set the tempo in beats per minute with the SET TEMPO slider before you start a test. Move the "
        "slider to the left for a faster tempo and to the right for a slower one; the tempo is shown "
        "under the slider, from 45 to 180 beats per minute.",
        "",
        "Your score counts the notes you played perfectly in time, the notes that were a little out, "
        "and the notes that were wildly out. Every completed test adds to the totals shown on the "
        "right, which are kept from one run of the program to the next.",
        "",
        "The Accuracy setting in the OPTIONS window decides how strictly you are marked. MOST ACCURATE "
        "records exactly what you played, to a 60th of a second, so only a tap that is exactly in time "
        "scores a perfect hit. MEDIUM makes a tiny correction to every tap that is not perfect, so a "
        "nearly perfect tap becomes a perfect hit and fewer notes count as wildly out. RELAXED is a "
        "little more generous than MEDIUM. The more generous settings suit young children and "
        "inexperienced readers.",
        "",
        "There are two modes you can use:",
        "",
        "1. LISTEN AND PLAY. ",
        "Click START to begin. The START button becomes a STOP button during a test, and you can click "
        "it at any time to cancel the test. First you hear a one-bar count-in; the first beat of every "
        "bar has a higher click. Then LISTEN is shown and the program plays the bar to you. As soon as "
        "PLAY is shown, tap one or more computer keys, or play your MIDI device, in time with the "
        "rhythm on the screen. Because every bar is played to you before you play it, you can hear how "
        "the rhythm should sound.",
        "IMPORTANT: do not hold a computer key down, because the key then repeats.",
        "You cannot play anything while LISTEN is shown, and you cannot play more notes than the bar on "
        "the screen holds. Notes you miss are forgotten when the next bar begins, so only the misses "
        "of each bar count.",
        "",
        "2. CONTINUOUS PLAY",
        "After a one-bar count-in you play straight through to the last note. Normally the next bar is "
        "shown just before the last metronome click of the bar on the screen (just before beat 4 in "
        "4/4 time); in the OPTIONS window you can move this anywhere between one and a half beats and "
        "a 32nd note before the end of the bar. Nothing is reset at a new bar, so a missed or extra "
        "note makes every later note count as early or late. This is the harder of the two modes: it "
        "shows whether you can keep going after a slip.",
        "When you have played to the end, a summary of the test is shown below, and an overall summary "
        "of all your tests on the right.",
        "",
        "The strip under the notation shows how accurately you play while you play. The RESULTS button "
        "shows the whole test: black dots for the notes the program played, with your taps just below "
        "them. A green dot is exact (a 60th of a second), a blue dot is within a 12th of a second, and "
        "a red dot is further out. Look at the results after each test to see which rhythms you tend to "
        "rush and which you tend to drag.",
        "",
        "WHAT YOUR ACCURACY SCORE MEANS",
        "",
        "The program counts how many 60ths of a second each note was early or late and averages this "
        "over the whole test. If you played a whole beat out all the way through, your accuracy would "
        "be 0 %; half a beat out all the way through gives 50 %. An accuracy close to 100 % means that "
        "you stayed very close to the beat from the first note to the last.",
    };
    // join() puts the separator only between entries, so three entries give two carriage returns.
    // Long paragraphs hold no breaks of their own; the text widget wraps them to its width,
    // whatever size the window has.
    return lines.join(QChar(13));
}

}  // namespace options
