#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class TContactStore;

// Makes the two JPEG previews of a picture file and stores them: the files in the
// program's picture folder and one picture row holding both previews' bytes. An import
// happens whole or not at all: no preview file without its row, no row without its files.
class TPictureHandler {
public:
    // Owner kinds of pictures.
    enum TOwnerKind { ClubOwner = 0, TeamOwner = 1, PlayerOwner = 2 };
    static constexpr int BigBox = 161;
    static constexpr int SmallBox = 111;
    static constexpr int JpegQuality = 40;

    explicit TPictureHandler(TContactStore& store);

    // Run with the new picture id in the same transaction as the row (the owner's link).
    void SetLinkStep(std::function<void(int pictureId)> link) { m_link = std::move(link); }

    // Writes both previews and the row; gives the new picture id. Throws EPalvaneError
    // when the source is not a readable picture or a step fails; then nothing is left.
    int ImportPicture(const QString& sourceFile, const QString& bigFile, const QString& smallFile,
                      const QString& description, const QString& comment);

    // "P000000005": the kind's letter (C, T, P, else U) and the id in nine digits at least.
    static QString OwnerCode(int ownerKind, int ownerId);
    // The name itself when no such file exists, else with "_(n).jpg" for the first free n.
    static QString UniqueName(const QString& fileName);
    // The picture folder below the data root, ending in '/'.
    static QString PictureFolder();
    // The size that fits the box without enlarging; the scaled side rounds halves to even.
    static QSize FitSize(const QSize& size, int box);
    // The preview's JPEG bytes.
    static QByteArray Preview(const QImage& image, int box);
    // The picture, drawn on white; a null image when the file cannot be read as one or
    // is no regular file (a FIFO, a device, a folder).
    static QImage Load(const QString& fileName);

private:
    TContactStore& m_store;
    std::function<void(int)> m_link;
};
