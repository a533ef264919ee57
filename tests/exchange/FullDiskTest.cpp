#include "exchange/KIVTXTExport.h"
#include "exchange/KIVXMLExport.h"
#include "exchange/Settings.h"

#include "ExchangeFixture.h"
#include "support/ChildProcess.h"

#include <QDir>

#include <functional>

using namespace ExchangeTest;

namespace {

// Each exchange file, written again on a disk that has run full: the writer reports the
// failure and the file keeps what it held.
TEST(ExchangeFiles, AFullDiskKeepsTheOldFileAndIsReported) {
    EXPECT_CHILD_PASSED(
        ChildProcess::RunOnSmallDisk(256 * 1024, [](const QString& folder) -> QString {
            qputenv("PALVANE_ROOT", (folder + "/").toUtf8());
            QDir().mkpath(folder + "/Data/xml");

            TPlayerList players;
            for (int i = 0; i < 300; ++i)
                players.push_back(std::make_unique<TPlayerInfo>(
                    Player(i + 1, QString("First%1").arg(i), QString("Last name %1").arg(i))));
            TColumnList columns;
            for (int i = 0; i < 200; ++i) {
                auto column = std::make_unique<TColumnData>();
                column->id = i;
                column->text = QString("Column caption %1").arg(i);
                column->visible = "1";
                columns.push_back(std::move(column));
            }
            const struct {
                const char* name;
                QString file;
                std::function<void()> write;
            } writers[] = {
                {"xml export", folder + "/data.xml",
                 [&] {
                     TKIVXMLExport().Export(&players, THeaderOptions(), TBorderOptions(),
                                            folder + "/data.xml");
                 }},
                {"text export", folder + "/players.txt",
                 [&] { TKIVTXTExport().ExportText(&players, ";", folder + "/players.txt"); }},
                {"column layout", TSettings::LayoutFile("user"),
                 [&] { TSettings().WriteColumnLayout(columns, "user"); }},
            };
            for (const auto& writer : writers)
                WriteFile(writer.file, QByteArray("old ") + writer.name);
            ChildProcess::FillFileSystem(folder);
            for (const auto& writer : writers) {
                try {
                    writer.write();
                    return QString("%1: no error").arg(writer.name);
                } catch (const EPalvaneError& error) {
                    CHILD_CHECK(error.Message().contains("No space left on device") &&
                                    error.Message().contains(writer.file),
                                error.Message());
                }
                CHILD_CHECK(ReadFile(writer.file) == QByteArray("old ") + writer.name, writer.name);
            }
            return {};
        }));
}

} // namespace
