/*
 * Builds the two JPEG previews of a picture file and stores them. Load opens the file through a
 * non-blocking descriptor, refuses anything but a regular file and flattens the image onto white.
 * Preview shrinks the image with FitSize and ScaledSide and encodes it as JPEG bytes.
 * ImportPicture writes both previews under ".partial" names, then inside one store transaction
 * adds the row, runs the optional link step and renames the files into place; it removes what it
 * wrote if any step throws. OwnerCode, UniqueName and PictureFolder build the target names that
 * callers pass in.
 */
#include "editing/PictureHandler.h"

#include "app/Paths.h"
#include "exchange/ExportFile.h"
#include "platform/PalvaneError.h"
#include "store/ContactStore.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// a * b / c rounded to the nearest integer, halves to the even one.
int ScaledSide(int a, int b, int c) {
    // The product is taken in 64 bits, so large image sides cannot overflow int.
    const qint64 numerator = qint64(a) * b;
    qint64 quotient = numerator / c;
    // Example: ScaledSide(161, 300, 400): 48300 / 400 gives 120 remainder 300; twice 300 is 600,
    // which is more than 400, so the result is 121. An exact half: 222 / 4 gives 55 remainder 2;
    // twice 2 equals 4 and 55 is odd, so the result is 56.
    const qint64 twice = 2 * (numerator % c);
    if (twice > c || (twice == c && quotient % 2 != 0))
        ++quotient;
    // The clamp matters for thin images: a 1000×1 picture in a 161 box gives 161/1000 = 0, which
    // becomes 1 so the scaled image is not empty.
    return int(qMax<qint64>(1, quotient));
}

void MoveIntoPlace(const QString& from, const QString& to) {
    // QFile::rename refuses to overwrite an existing target, so a name taken since UniqueName ran
    // also fails here.
    if (!QFile::rename(from, to))
        throw EPalvaneError(QStringLiteral("Cannot create file \"%1\".").arg(to),
                            QStringLiteral("EFCreateError"));
}

} // namespace

TPictureHandler::TPictureHandler(TContactStore& store) : m_store(store) {}

QString TPictureHandler::OwnerCode(int ownerKind, int ownerId) {
    // Any kind not listed below keeps 'U'.
    QChar letter = QLatin1Char('U');
    switch (ownerKind) {
    case ClubOwner:
        letter = QLatin1Char('C');
        break;
    case TeamOwner:
        letter = QLatin1Char('T');
        break;
    case PlayerOwner:
        letter = QLatin1Char('P');
        break;
    default:
        break;
    }
    // The field width of 9 pads with zeros, and longer ids keep all their digits. Example: kind 7
    // and id 42 give "U000000042".
    return letter + QStringLiteral("%1").arg(ownerId, 9, 10, QLatin1Char('0'));
}

QString TPictureHandler::UniqueName(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return fileName;
    QString stem = fileName;
    // Every ".jpg" in the name, in any case, is removed before the counter goes on. Example:
    // "a_big.jpg" becomes "a_big_(1).jpg", then "a_big_(2).jpg".
    stem.remove(
        QRegularExpression(QStringLiteral("\\.jpg"), QRegularExpression::CaseInsensitiveOption));
    // There is no upper bound: the loop returns the first number whose file does not exist.
    for (int n = 1;; ++n) {
        const QString candidate = stem + QStringLiteral("_(%1).jpg").arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString TPictureHandler::PictureFolder() {
    return TPaths::DataRoot() + QStringLiteral("Pictures/");
}

QSize TPictureHandler::FitSize(const QSize& size, int box) {
    const int width = size.width();
    const int height = size.height();
    // Pictures already inside the box keep their size and are never enlarged.
    if (width <= box && height <= box)
        return size;
    // The longer side becomes the box. A square picture takes the second branch and gets box×box.
    if (width > height)
        return QSize(box, ScaledSide(box, height, width));
    return QSize(ScaledSide(box, width, height), box);
}

QByteArray TPictureHandler::Preview(const QImage& image, int box) {
    const QSize size = FitSize(image.size(), box);
    // An unchanged size skips scaling. IgnoreAspectRatio is used because FitSize already kept the
    // ratio.
    const QImage scaled = size == image.size()
                              ? image
                              : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JpegQuality is on Qt's 0–100 scale, and the encoded bytes go to the in-memory buffer.
    if (!scaled.save(&buffer, "JPG", JpegQuality))
        throw EPalvaneError(QStringLiteral("Cannot make a JPEG preview."),
                            QStringLiteral("EInvalidGraphic"));
    return bytes;
}

QImage TPictureHandler::Load(const QString& fileName) {
    // Opened without blocking and checked once open, so a FIFO or a device named as a
    // picture is refused at once instead of hanging the program, even when the name is
    // swapped between a check and the opening.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return QImage();
    struct stat info {};
    QFile file;
    // Until file owns the descriptor, the failure path closes it here. Once file.open succeeds,
    // AutoCloseHandle makes QFile close it when file goes out of scope.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QImage();
    }
    QImageReader reader(&file);
    const QImage source = reader.read();
    if (source.isNull())
        return QImage();
    // Drawing onto an opaque RGB32 image filled white turns any transparency into white before the
    // JPEG encoding.
    QImage bitmap(source.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, source);
    painter.end();
    return bitmap;
}

int TPictureHandler::ImportPicture(const QString& sourceFile, const QString& bigFile,
                                   const QString& smallFile, const QString& description,
                                   const QString& comment) {
    const QImage image = Load(sourceFile);
    if (image.isNull())
        throw EPalvaneError(QStringLiteral("\"%1\" is not a picture.").arg(sourceFile),
                            QStringLiteral("EInvalidGraphic"));
    // Both previews are encoded before anything is written, so an encoding failure leaves nothing
    // on disk.
    const QByteArray big = Preview(image, BigBox);
    const QByteArray small = Preview(image, SmallBox);

    // Written under temporary names first and moved into place with the row, so a
    // failure part-way leaves neither files without a row nor a row without files.
    const QString bigTemp = bigFile + QStringLiteral(".partial");
    const QString smallTemp = smallFile + QStringLiteral(".partial");
    bool bigPlaced = false;
    bool smallPlaced = false;
    try {
        ExportFile::Write(bigTemp, big);
        ExportFile::Write(smallTemp, small);
        // The row receives both previews' bytes back to back, the big one first.
        QByteArray both = big + small;
        QBuffer buffer(&both);
        buffer.open(QIODevice::ReadOnly);
        int id = 0;
        // The renames come last inside the transaction, after the row and the link step, so files
        // appear under their final names only once those steps have passed.
        m_store.RunInTransaction([&] {
            id = m_store.AddPicture(buffer, sourceFile, smallFile, bigFile, comment, description);
            if (m_link)
                m_link(id);
            MoveIntoPlace(bigTemp, bigFile);
            bigPlaced = true;
            MoveIntoPlace(smallTemp, smallFile);
            smallPlaced = true;
        });
        return id;
    } catch (...) {
        QFile::remove(bigTemp);
        QFile::remove(smallTemp);
        if (bigPlaced)
            QFile::remove(bigFile);
        if (smallPlaced)
            QFile::remove(smallFile);
        throw;
    }
}
