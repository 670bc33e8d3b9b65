#pragma once

#include "Language.h"
#include "QualityTable.h"

#include <QList>
#include <QWidget>

#include <functional>

class ErrorGrid;
class ErrorListCommands;
class ErrorListModel;
class QFileDialog;
class QAction;
class QLabel;
class QPushButton;
class Tdm;
class WindowSystem;

// The page of the error list: the grid under its band, and the Add, Edit, Delete and Export buttons
// below it. The commands behind the buttons are ErrorListCommands; the editors they open are TfErrorEdit.
class ErrorListPage : public QWidget
{
    Q_OBJECT

public:
    ErrorListPage(Tdm& dm, WindowSystem& windows, std::function<Language()> language, QWidget* parent = nullptr);
    ~ErrorListPage() override;

    ErrorListCommands& commands() { return *listCommands; }
    ErrorListModel& model() { return *gridModel; }
    // The program's shortcuts, so that they act while an editor has the focus and the main window is hidden.
    void setEditorActions(const QList<QAction*>& actions) { editorActions = actions; }
    // The quality table the exported workbook carries on its second sheet, in the current language.
    std::function<QualityTable()> qualityTable;
    // The captions, the button texts and the language of the type and severity names; Russian and English only.
    void applyTexts(Language lang);

    void Button8Click(); // Add
    void Button7Click(); // Edit
    void Button6Click(); // Delete
    void Button9Click(); // Export

    // The export's file dialog; tests answer in its place. Returns the chosen name, empty when cancelled.
    std::function<QString()> askExportName;

    // The header of the grid's one band: the document's title.
    QLabel* viewBand = nullptr;
    ErrorGrid* cxGrid1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button9 = nullptr;

private:
    void followCurrentRecord(int row);

    Tdm& dm;
    WindowSystem& windows;
    ErrorListModel* gridModel = nullptr;
    ErrorListCommands* listCommands = nullptr;
    QList<QAction*> editorActions;
    // One dialog for every export, so it offers the last name again.
    QFileDialog* SaveDialog1 = nullptr;
    std::function<Language()> language;
    Language textLanguage = Language::Russian;
};
