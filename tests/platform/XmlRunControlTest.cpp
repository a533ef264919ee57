#include "platform/PalvaneError.h"
#include "platform/XmlDocument.h"
#include "platform/XmlRunControl.h"
#include "platform/XmlTransform.h"

#include "XmlTestSupport.h"
#include "support/ChildProcess.h"

#include <QFile>

#include <thread>

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

const QByteArray Data = "<?xml version=\"1.0\"?><document><players/></document>";

// A template calling itself twice per level: 2^depth calls, each writing some text.
QByteArray Exponential(int depth, const QByteArray& output, const QByteArray& text) {
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:output method=\"" + output + "\"/>"
           "<xsl:template match=\"/\"><r><xsl:call-template name=\"t\"><xsl:with-param name=\"n\" "
           "select=\"" + QByteArray::number(depth) + "\"/></xsl:call-template></r></xsl:template>"
           "<xsl:template name=\"t\"><xsl:param name=\"n\"/><xsl:if test=\"$n &gt; 0\">" + text +
           "<xsl:call-template name=\"t\"><xsl:with-param name=\"n\" select=\"$n - 1\"/>"
           "</xsl:call-template><xsl:call-template name=\"t\"><xsl:with-param name=\"n\" "
           "select=\"$n - 1\"/></xsl:call-template></xsl:if></xsl:template></xsl:stylesheet>";
}

// The message of the error the run gives, or "no error".
QString Failure(const QByteArray& stylesheet, TXmlRunControl& control) {
    try {
        TXmlTransform(TXmlDocument::LoadBytes(stylesheet)).Apply(TXmlDocument::LoadBytes(Data),
                                                                 &control);
        return "no error";
    } catch (const EPalvaneError& error) {
        EXPECT_EQ(error.ClassName(), "EXmlError");
        return error.Message();
    }
}

} // namespace

// Runs that would go on for hours or fill the memory are stopped, and say why.
TEST(XmlRunControl, StopsARunAtItsLimits) {
    const struct {
        const char* name;
        QByteArray stylesheet;
        qint64 timeLimitMs;
        qint64 outputLimit;
        TXmlRunControl::TStop expected;
        const char* message;
    } cases[] = {
        {"2^60 calls", Exponential(60, "text", ""), 300, 0, TXmlRunControl::TStop::TimeLimit,
         "The document took longer than 1 seconds and was stopped."},
        {"text appended to one node", Exponential(40, "text", "<xsl:text>0123456789</xsl:text>"),
         0, 1024 * 1024, TXmlRunControl::TStop::OutputLimit,
         "The document grew beyond 1 MB and was stopped."},
        {"many elements", Exponential(40, "xml", "<p/>"), 0, 2 * 1024 * 1024,
         TXmlRunControl::TStop::OutputLimit, "The document grew beyond 2 MB and was stopped."},
    };
    for (const auto& c : cases) {
        TXmlRunControl control(c.timeLimitMs, c.outputLimit);
        EXPECT_EQ(Failure(c.stylesheet, control), c.message) << c.name;
        EXPECT_EQ(control.Stopped(), c.expected) << c.name;
        // The same on a thread of its own, as the Reports view runs it.
        TXmlRunControl other(c.timeLimitMs, c.outputLimit);
        std::thread([&] { EXPECT_EQ(Failure(c.stylesheet, other), c.message) << c.name; }).join();
        EXPECT_EQ(other.Stopped(), c.expected) << c.name;
    }
}

// Within its limits a run goes on as before; the limit on the text still holds when the
// result tree is small and its text is not.
TEST(XmlRunControl, LimitsLeaveSmallDocumentsAloneAndBoundTheText) {
    TXmlRunControl control(60000, 1024 * 1024);
    const QString out = TXmlTransform(TXmlDocument::LoadBytes(Exponential(4, "text", "<xsl:text>x</xsl:text>")))
                            .Apply(TXmlDocument::LoadBytes(Data), &control);
    EXPECT_EQ(out, QString(15, 'x'));
    EXPECT_EQ(control.Stopped(), TXmlRunControl::TStop::None);

    // One node with a megabyte of "&": the tree fits in two megabytes, its text written
    // as "&amp;" does not.
    const QByteArray amps =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"xml\"/><xsl:template match=\"/\"><r><xsl:value-of "
        "select=\"$s\"/></r>"
        "</xsl:template><xsl:variable name=\"a\" select=\"'&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;'\"/>"
        "<xsl:variable name=\"b\" select=\"concat($a,$a,$a,$a,$a,$a,$a,$a)\"/>"
        "<xsl:variable name=\"c\" select=\"concat($b,$b,$b,$b,$b,$b,$b,$b)\"/>"
        "<xsl:variable name=\"d\" select=\"concat($c,$c,$c,$c,$c,$c,$c,$c)\"/>"
        "<xsl:variable name=\"e\" select=\"concat($d,$d,$d,$d,$d,$d,$d,$d)\"/>"
        "<xsl:variable name=\"f\" select=\"concat($e,$e,$e,$e,$e,$e,$e,$e)\"/>"
        "<xsl:variable name=\"s\" select=\"concat($f,$f,$f,$f)\"/></xsl:stylesheet>";
    TXmlRunControl small(0, 2 * 1024 * 1024);
    EXPECT_EQ(Failure(amps, small), "The document grew beyond 2 MB and was stopped.");
    EXPECT_EQ(small.Stopped(), TXmlRunControl::TStop::OutputLimit);

    // The file variant keeps the old document when the run is stopped.
    const QString file = XmlTestSupport::WriteFile("KIV_temp.html", "old");
    TXmlRunControl again(0, 2 * 1024 * 1024);
    EXPECT_THROW(TXmlTransform(TXmlDocument::LoadBytes(amps))
                     .ApplyToFile(TXmlDocument::LoadBytes(Data), file, &again),
                 EPalvaneError);
    EXPECT_EQ(TestFiles::ReadFile(file), "old");
}

// Cancel from another thread stops a run that has no limits at all.
TEST(XmlRunControl, CancelStopsARunningTransformation) {
    TXmlRunControl control;
    const TXmlTransform transform(TXmlDocument::LoadBytes(Exponential(60, "text", "")));
    const TXmlDocument data = TXmlDocument::LoadBytes(Data);
    QString message;
    std::thread run([&] {
        try {
            transform.Apply(data, &control);
        } catch (const EPalvaneError& error) {
            message = error.Message();
        }
    });
    control.Cancel();
    run.join();
    EXPECT_EQ(message, "The document was cancelled.");
    EXPECT_EQ(control.Stopped(), TXmlRunControl::TStop::Cancelled);
}

// Out of memory half-way is a failure, never an empty document given as the result.
// AddressSanitizer needs memory of its own beyond any process limit and dies without it,
// so this is for plain builds.
#if !defined(__SANITIZE_ADDRESS__)
TEST(XmlRunControl, RunningOutOfMemoryIsAFailure) {
    EXPECT_CHILD_PASSED(ChildProcess::Run([]() -> QString {
        const TXmlTransform transform(TXmlDocument::LoadBytes(
            Exponential(24, "xml", "<p><xsl:text>0123456789012345678901234567890</xsl:text></p>")));
        const TXmlDocument data = TXmlDocument::LoadBytes(Data);
        // Room for what the process has now and a little more; the result needs far more.
        QFile statm("/proc/self/statm");
        CHILD_CHECK(statm.open(QIODevice::ReadOnly), "no /proc/self/statm");
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        const rlim_t limit = rlim_t(pages * ::getpagesize() + 64 * 1024 * 1024);
        const rlimit memory{limit, limit};
        CHILD_CHECK(::setrlimit(RLIMIT_AS, &memory) == 0, "setrlimit");
        testing::internal::CaptureStderr();
        try {
            const QString text = transform.Apply(data);
            return QStringLiteral("a result of %1 characters").arg(text.size());
        } catch (const EPalvaneError&) { // the library said so
        } catch (const std::bad_alloc&) { // the text could not be made
        }
        testing::internal::GetCapturedStderr();
        return {};
    }));
}
#endif
