/*
 * Builds the error-list page: a title band, an ErrorGrid over an ErrorListModel of dm.cdsErrors,
 * and a row of buttons for Add, Edit, Delete and Export. The grid's current row and the table's
 * current record are kept in step in both directions: the selection model sets the record, and
 * MemTable::currentChanged moves the selection back through followCurrentRecord. Until applyTexts
 * runs, the columns show the table's field names and the buttons their design texts. Export turns
 * the grid into a workbook sheet titled by the band and writes it, with the quality table when one
 * is supplied.
 */
#include "ErrorListPage.h"

#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListModel.h"
#include "LanguageCatalogue.h"
#include "MemTable.h"
#include "SystemTexts.h"
#include "Tdm.h"
#include "TfErrorEdit.h"
#include "WorkbookSheet.h"
#include "WorkbookWriter.h"
#include "dialogs/StandardMessage.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

ErrorListPage::ErrorListPage(Tdm& data, WindowSystem& windowSystem, std::function<Language()> languageOf,
                             QWidget* parent)
    : QWidget(parent)
    , dm(data)
    , windows(windowSystem)
    , language(std::move(languageOf))
{
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    viewBand = new QLabel(this);
    viewBand->setObjectName(QStringLiteral("viewBand"));
    // A window title is shown as it stands, never as markup.
    viewBand->setTextFormat(Qt::PlainText);
    viewBand->setAlignment(Qt::AlignCenter);
    viewBand->setFixedHeight(21);
    viewBand->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #9eb6ce; border-bottom-color: #8ca6c4;"
                                           " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                           " stop:0 #f3f8fe, stop:1 #d8e6f7); color: #15428b; }"));
    cxGrid1 = new ErrorGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    gridModel = new ErrorListModel(*dm.cdsErrors, this);
    // Until a language applies, the columns show their field names.
    QStringList fieldNames;
    // Needs the table to have at least columnCount_ fields; the first columnCount_ field names
    // become the captions in column order.
    for (int column = 0; column < ErrorListModel::columnCount_; ++column)
        fieldNames.append(dm.cdsErrors->fields().at(column).name);
    gridModel->setCaptions(fieldNames);
    cxGrid1->setModel(gridModel);
    pageLayout->addWidget(viewBand);
    pageLayout->addWidget(cxGrid1, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(3, 3, 3, 3);
    buttons->setSpacing(6);
    // Each button gets its design text from the catalogue under its own object name, which
    // applyTexts later replaces.
    auto make = [this](const char* name) {
        const QString key = QString::fromLatin1(name);
        auto* button = new QPushButton(LanguageCatalogue::design(key), Panel1);
        button->setObjectName(key);
        button->setFixedSize(75, 33);
        // Keeps the button from becoming a dialog's default button when it takes the focus.
        button->setAutoDefault(false);
        return button;
    };
    Button8 = make("Button8");
    Button7 = make("Button7");
    Button6 = make("Button6");
    Button9 = make("Button9");
    buttons->addWidget(Button8);
    buttons->addWidget(Button7);
    buttons->addWidget(Button6);
    // The stretch pushes Button9 (Export) to the right edge, apart from Button8, Button7 and
    // Button6 (Add, Edit, Delete).
    buttons->addStretch(1);
    buttons->addWidget(Button9);
    pageLayout->addWidget(Panel1);

    listCommands = new ErrorListCommands(
        *dm.cdsErrors,
        [this](ErrorListCommands& owner) -> ErrorEditor* {
            // editorActions is read each time an editor is made, so shortcuts set through
            // setEditorActions reach every editor opened afterwards, but not one already open.
            auto* editor = new TfErrorEdit(dm, owner, &windows);
            editor->addActions(editorActions);
            return editor;
        },
        language, this);

    connect(Button8, &QPushButton::clicked, this, &ErrorListPage::Button8Click);
    connect(Button7, &QPushButton::clicked, this, &ErrorListPage::Button7Click);
    connect(Button6, &QPushButton::clicked, this, &ErrorListPage::Button6Click);
    connect(Button9, &QPushButton::clicked, this, &ErrorListPage::Button9Click);
    // A double click anywhere in the grid, on a row or not, does the same as Button7 (Edit).
    connect(cxGrid1, &ErrorGrid::gridDoubleClicked, this, &ErrorListPage::Button7Click);

    // The grid's selection and the list's current record are one.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A cleared current index leaves the record where it is.
                if (current.isValid())
                    dm.cdsErrors->setRecNo(current.row());
            });
    connect(dm.cdsErrors, &MemTable::currentChanged, this, &ErrorListPage::followCurrentRecord);
}

ErrorListPage::~ErrorListPage()
{
    // The open editor goes first, while the tables it reads are still there.
    delete std::exchange(listCommands, nullptr);
}

void ErrorListPage::followCurrentRecord(int row)
{
    // A row outside the model, negative or past the end, leaves the selection as it is.
    if (row < 0 || row >= gridModel->rowCount())
        return;
    const QModelIndex index = gridModel->index(row, 0);
    // Moving only when the rows differ keeps a record change that started from the grid from
    // resetting the selection it came from.
    if (cxGrid1->currentIndex().row() != row)
        cxGrid1->selectionModel()->setCurrentIndex(index,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ErrorListPage::applyTexts(Language lang)
{
    textLanguage = lang;
    auto text = [lang](const char* key) {
        // A key the catalogue lacks for this language gives an empty text, not a design text.
        return LanguageCatalogue::text(QString::fromLatin1(key), lang).value_or(QString());
    };
    // The seven captions must stay in the model's column order.
    gridModel->setCaptions({text("clSource"), text("clText"), text("clEditText"), text("clErrType"), text("clSeverity"),
                            text("clRepeat"), text("clComment")});
    // The two lookup columns share one list field: the catalogue's Russian or English names.
    gridModel->setLanguage(text("clErrType.listField") == QLatin1String("eng") ? Language::English : Language::Russian);
    Button8->setText(text("Button8"));
    Button7->setText(text("Button7"));
    Button6->setText(text("Button6"));
    Button9->setText(text("Button9"));
}

void ErrorListPage::Button8Click()
{
    listCommands->Add();
}

void ErrorListPage::Button7Click()
{
    listCommands->Edit();
}

void ErrorListPage::Button6Click()
{
    listCommands->Delete();
}

void ErrorListPage::Button9Click()
{
    QString name;
    // A supplied askExportName replaces the file dialog entirely; an empty answer stops the export
    // below.
    if (askExportName) {
        name = askExportName();
    } else {
        // Made on the first export and kept for later ones.
        if (!SaveDialog1) {
            SaveDialog1 = new QFileDialog(this);
            SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
            SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
            SaveDialog1->setFileMode(QFileDialog::AnyFile);
            SaveDialog1->setNameFilter(QStringLiteral("Microsoft Excel (*.xls)"));
            // The name may still get ".xls", so the question about replacing a file is asked below, once,
            // about the file that will be written.
            SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
        }
        if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
            return;
        name = SaveDialog1->selectedFiles().constFirst();
    }
    if (name.isEmpty())
        return;
    // "Review.xls" chosen again is that file, not "Review.xls.xls" beside a stale one.
    const QString extension = QStringLiteral(".xls");
    // "Review" becomes "Review.xls"; "REVIEW.XLS" is kept as it is, since the comparison ignores
    // case.
    const QString path = name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
    // An existing file is replaced only after the user agrees; declining writes nothing.
    if (QFileInfo::exists(path) && !StandardMessage::ask(SystemTexts::of(language()).replaceFile.arg(path), window()))
        return;
    // The sheet is named by the catalogue's text in the last language applied, or by the design
    // text when the catalogue has none.
    const QString sheetName = LanguageCatalogue::text(QStringLiteral("cxTabSheet2"), textLanguage)
                                  .value_or(LanguageCatalogue::design(QStringLiteral("cxTabSheet2")));
    const WorkbookSheet sheet = gridModel->sheet(viewBand->text(), sheetName);
    // An empty error means the file was written; any other text is the reason it was not.
    const QString error
        = qualityTable ? WorkbookWriter::write(path, sheet, qualityTable()) : WorkbookWriter::write(path, sheet);
    if (error.isEmpty())
        return;
    // The one failure a reviewer can act on: say which file and why.
    StandardMessage::show(SystemTexts::of(language()).fileNotSaved.arg(path, error), window());
}
