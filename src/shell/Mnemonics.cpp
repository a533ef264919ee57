/*
 * Parses, strips and assigns the '&' letters of menu captions. Assign first gathers the letters
 * the menu's items already carry, then marks each unmarked item at the first candidate position
 * whose lower-case character is still free. Sub-menus are then done by recursion, each with its
 * own set of used letters.
 */
#include "shell/Mnemonics.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QSet>

namespace {

// The positions worth a letter, in the order they are tried: word initials first.
QList<qsizetype> Candidates(const QString& caption) {
    // Word initials and other letters or digits are kept apart so initials are tried first, each
    // list in caption order. For "Save as" the order is 0, 5, then 1, 2, 3, 6.
    QList<qsizetype> initials;
    QList<qsizetype> others;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (!caption[i].isLetterOrNumber())
            continue;
        const bool initial = i == 0 || !caption[i - 1].isLetterOrNumber();
        (initial ? initials : others) << i;
    }
    return initials + others;
}

} // namespace

QChar TMnemonics::Letter(const QString& caption) {
    // Stops one short of the end, since a trailing '&' marks nothing. For "Fish && &Chips" the
    // pair is skipped and 'c' comes back.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return caption[i + 1].toLower();
        ++i; // "&&" is a plain '&'
    }
    return {};
}

QString TMnemonics::Marked(const QString& caption, qsizetype position) {
    QString marked = caption;
    marked.insert(position, QLatin1Char('&'));
    return marked;
}

QString TMnemonics::Plain(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

void TMnemonics::Assign(QMenu* menu) {
    if (!menu)
        return;
    const QList<QAction*> items = menu->actions();
    QSet<QChar> used;
    for (const QAction* item : items)
        if (const QChar letter = Letter(item->text()); !letter.isNull())
            used.insert(letter);
    for (QAction* item : items) {
        if (item->isSeparator() || !Letter(item->text()).isNull())
            continue;
        const QString caption = item->text();
        for (qsizetype position : Candidates(caption)) {
            const QChar letter = caption[position].toLower();
            if (used.contains(letter))
                continue;
            used.insert(letter);
            item->setText(Marked(caption, position));
            break;
        }
    }
    for (const QAction* item : items)
        Assign(item->menu());
}
