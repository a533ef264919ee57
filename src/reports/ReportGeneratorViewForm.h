#pragma once

#include "reports/ReportGenerator.h"
#include "shell/BaseViewForm.h"
#include "shell/Context.h"

#include <exception>
#include <memory>

class QAction;
class QLabel;
class QProgressDialog;
class QThread;
class TXmlRunControl;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBrowserView;

// The Reports view: the document templates in a tree on the left, the generated document
// in the browser on the right with an information pane below it. Generating applies the
// chosen template to the report data file and shows the result.
class TReportGeneratorViewForm : public TBaseViewForm {
    Q_OBJECT
public:
    static constexpr const char* ViewName = "View - Reportview";

    explicit TReportGeneratorViewForm(const TContext& context, QWidget* parent = nullptr);
    ~TReportGeneratorViewForm() override;

    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // Scans the templates and rebuilds the tree; reports a failure and keeps the view.
    void BuildDocumentTree();
    // Generates the document of the focused node away from the interface thread, with a
    // progress window that can cancel it; nothing for a group or no node. A failed,
    // stopped or cancelled generation keeps the last document. GenerationFinished tells
    // the outcome.
    void GenerateDocument();
    bool IsGenerating() const { return m_thread != nullptr; }
    // The time and size a generation may take (TReportGenerator's limits at first).
    void SetGenerationLimits(qint64 timeLimitMs, qint64 outputLimit);
    QProgressDialog* GenerationProgress() const { return m_progress; }
    void UpdateReportActions();
    void SetInformationVisible(bool visible);

    const TReportGenerator& Generator() const { return m_generator; }

    QTreeWidget* DocumentTreeList = nullptr;
    TBrowserView* Browser = nullptr;
    QWidget* ReportGeneratorViewContainerPanel = nullptr; // the information pane
    QToolButton* ContainerPanelButton = nullptr;
    QLabel* DocumentLabel = nullptr;

    QAction* RV_ChangeDataAction = nullptr;
    QAction* RV_CreateHTMLAction = nullptr;
    QAction* RV_InformationVisibleAction = nullptr;
    QAction* RV_UpdateAction = nullptr;
    QAction* RV_TextfileExportAction = nullptr;
    QAction* RV_PrintReportAction = nullptr;
    QAction* RV_SaveAsPdfAction = nullptr;
    QAction* RV_DownloadTemplatesAction = nullptr;
    QAction* RV_OutlookbarAction = nullptr;

signals:
    void GenerationFinished(bool generated);

protected:
    void ViewShowing() override;

private:
    void CreateActions();
    void BuildLayout();
    void BuildMenus();
    void ChangeDataExecute();
    void TextfileExportExecute();
    void PrintReportExecute();
    void SaveAsPdfExecute();
    void DownloadTemplatesExecute();
    void ShowLastDocument();
    void FocusedNodeChanged(QTreeWidgetItem* item);
    const TKIVReportDocument* DocumentOf(const QTreeWidgetItem* item) const;
    void GenerationDone();
    void ShowNoPlayersChosen();
    void ShowGeneratedDocument();
    QProgressDialog* NewProgress(const QString& text, const char* name);
    // The open database's file; empty when none is open.
    QString OpenDatabaseFile() const;

    // What the generating thread hands back.
    struct TOutcome {
        bool generated = false;
        std::exception_ptr error;
    };

    TContext m_context;
    TReportGenerator m_generator;
    QSplitter* m_splitter = nullptr;
    QThread* m_thread = nullptr;
    QProgressDialog* m_progress = nullptr;
    std::shared_ptr<TXmlRunControl> m_control;
    std::shared_ptr<TOutcome> m_outcome;
    qint64 m_timeLimitMs;
    qint64 m_outputLimit;
};
