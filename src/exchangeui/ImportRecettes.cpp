/*
 * Builds the "Importer des recettes" dialog and carries out its import. Each source, a chosen file
 * or a typed address, is read by the exchange layer; every recipe found is appended to found_ and
 * gets a row of LstRecettes with its own editable family combo box and, while that family already
 * holds the name, a duplicate-choice combo. Row numbers index found_ and the tree's top-level
 * items alike, so rows are only ever appended. Read errors go to the message pane and the other
 * sources still load. Importer turns the ticked rows into one plan for exchange::storeCards,
 * reports what was stored and closes the dialog.
 */
#include "exchangeui/ImportRecettes.h"

#include "exchange/Collection.h"
#include "toolkit/ui/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The two choices of a duplicate combo; BtnImporterClick tests only for kSkip, so any other text
// imports as a copy.
const QString kCopy = QStringLiteral("Importer comme copie");
const QString kSkip = QStringLiteral("Ne pas importer");

// Shows the wait cursor for as long as the object lives; the destructor restores it on every way
// out of the scope, a thrown exchange::Error included.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TFrmImportRecettes::TFrmImportRecettes(QWidget* owner, db::Attachment& attachment,
                                       db::Transaction& transaction,
                                       std::function<void()> beforeChange)
    : QDialog(owner), attachment_(attachment), transaction_(transaction),
      beforeChange_(std::move(beforeChange))
{
    setObjectName(QStringLiteral("FrmImportRecettes"));
    setWindowTitle(QStringLiteral("Importer des recettes"));
    resize(780, 520);
    // The existing family names, read once here: families created by an import are not added
    // later. Each pair's second member is the name.
    for (const auto& f : exchange::families(attachment_, transaction_))
        families_ << f.second;

    auto* layout = new QVBoxLayout(this);
    auto* sources = new QHBoxLayout;
    BtnFichiers = new QPushButton(QStringLiteral("&Fichiers…"), this);
    BtnFichiers->setObjectName(QStringLiteral("BtnFichiers"));
    BtnFichiers->setToolTip(QStringLiteral(
        "Pages web enregistrées (.html), fichiers de recettes (.json) ou fichiers exportés par "
        "Brimvale"));
    EdtAdresse = new QLineEdit(this);
    EdtAdresse->setObjectName(QStringLiteral("EdtAdresse"));
    EdtAdresse->setPlaceholderText(QStringLiteral("https://… adresse d'une page de recette"));
    BtnCharger = new QPushButton(QStringLiteral("&Charger la page"), this);
    BtnCharger->setObjectName(QStringLiteral("BtnCharger"));
    sources->addWidget(BtnFichiers);
    sources->addWidget(new QLabel(QStringLiteral("ou l'&adresse :"), this));
    sources->addWidget(EdtAdresse, 1);
    sources->addWidget(BtnCharger);
    // Item 1 of the row is the label added just after BtnFichiers; as the buddy of EdtAdresse, its
    // &a mnemonic focuses the address field.
    qobject_cast<QLabel*>(sources->itemAt(1)->widget())->setBuddy(EdtAdresse);
    layout->addLayout(sources);

    auto* familyRow = new QHBoxLayout;
    auto* familyLabel =
        new QLabel(QStringLiteral("Famille des recettes sans famille &correspondante :"), this);
    CbxFamille = new QComboBox(this);
    CbxFamille->setObjectName(QStringLiteral("CbxFamille"));
    CbxFamille->setEditable(true);
    // The empty first entry keeps the default family blank, which familyFor reads as "let the
    // recipe's category name the family".
    CbxFamille->addItem(QString());
    CbxFamille->addItems(families_);
    CbxFamille->setToolTip(
        QStringLiteral("Vide : la catégorie de la recette devient une nouvelle famille"));
    familyLabel->setBuddy(CbxFamille);
    familyRow->addWidget(familyLabel);
    familyRow->addWidget(CbxFamille, 1);
    layout->addLayout(familyRow);

    LstRecettes = new QTreeWidget(this);
    LstRecettes->setObjectName(QStringLiteral("LstRecettes"));
    LstRecettes->setRootIsDecorated(false);
    LstRecettes->setHeaderLabels({QStringLiteral("Recette"), QStringLiteral("Famille"),
                                  QStringLiteral("Ingrédients"), QStringLiteral("Étapes"),
                                  QStringLiteral("Image"), QStringLiteral("Nom déjà présent")});
    LstRecettes->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    LstRecettes->setColumnWidth(ColFamily, 190);
    LstRecettes->setColumnWidth(ColIngredients, 80);
    LstRecettes->setColumnWidth(ColSteps, 55);
    LstRecettes->setColumnWidth(ColPicture, 55);
    LstRecettes->setColumnWidth(ColDuplicate, 170);
    layout->addWidget(LstRecettes, 3);

    MemMessages = new QPlainTextEdit(this);
    MemMessages->setObjectName(QStringLiteral("MemMessages"));
    MemMessages->setReadOnly(true);
    MemMessages->setPlaceholderText(QStringLiteral("Messages de la lecture"));
    layout->addWidget(MemMessages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnImporter = new QPushButton(QStringLiteral("&Importer"), this);
    BtnImporter->setObjectName(QStringLiteral("BtnImporter"));
    BtnImporter->setDefault(true);
    BtnImporter->setEnabled(false);
    BtnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    buttons->addWidget(BtnImporter);
    buttons->addWidget(BtnAnnuler);
    layout->addLayout(buttons);

    connect(BtnFichiers, &QPushButton::clicked, this, &TFrmImportRecettes::BtnFichiersClick);
    connect(BtnCharger, &QPushButton::clicked, this, &TFrmImportRecettes::BtnChargerClick);
    // Return in the address field loads the page exactly as the button does.
    connect(EdtAdresse, &QLineEdit::returnPressed, this, &TFrmImportRecettes::BtnChargerClick);
    connect(BtnImporter, &QPushButton::clicked, this, &TFrmImportRecettes::BtnImporterClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmImportRecettes::note(const QString& text)
{
    MemMessages->appendPlainText(text);
}

// A card read from the program's own file keeps its own family. For any other recipe, its category
// is first matched against the known families, passed with 0 as each pair's number; failing a
// match, the trimmed text of CbxFamille is used; failing that, the category itself, which the
// import then creates as a new family. Example: category "Tiki", no matching family, CbxFamille
// "Exotiques" gives "Exotiques".
QString TFrmImportRecettes::familyFor(const exchange::Found& f) const
{
    if (!f.fromRecipe) return f.card.family; // Brimvale's own file keeps its families
    QList<std::pair<double, QString>> known;
    for (const QString& name : families_)
        known.append({0, name});
    if (const auto match = exchange::matchingFamily(known, f.category)) return *match;
    if (!CbxFamille->currentText().trimmed().isEmpty()) return CbxFamille->currentText().trimmed();
    return f.category;
}

QComboBox* TFrmImportRecettes::familyBox(int row) const
{
    // Every row gets its family combo in addFound before anything else asks for it.
    return qobject_cast<QComboBox*>(
        LstRecettes->itemWidget(LstRecettes->topLevelItem(row), ColFamily));
}

QComboBox* TFrmImportRecettes::duplicateBox(int row) const
{
    // nullptr while the row has no widget in the duplicate column, that is while its name is free
    // in its family.
    return qobject_cast<QComboBox*>(
        LstRecettes->itemWidget(LstRecettes->topLevelItem(row), ColDuplicate));
}

// Keeps the duplicate combo of a row in step with its family: present when the trimmed family
// already holds the card's name, absent otherwise. An empty family never counts as taken, so such
// a row shows no choice until a family is typed. Runs when the row is made and on every text
// change of its family box.
void TFrmImportRecettes::checkDuplicate(int row)
{
    QTreeWidgetItem* item = LstRecettes->topLevelItem(row);
    const QString family = familyBox(row)->currentText().trimmed();
    const bool taken = !family.isEmpty() && exchange::nameTaken(attachment_, transaction_, family,
                                                                found_[row].card.name);
    // A box is only made when none is there, so the user's choice survives edits that keep the
    // name taken; a box made again after a removal starts on kCopy.
    if (taken && !duplicateBox(row)) {
        auto* box = new QComboBox(LstRecettes);
        box->addItems({kCopy, kSkip});
        box->setObjectName(QStringLiteral("CbxDoublon%1").arg(row));
        LstRecettes->setItemWidget(item, ColDuplicate, box);
    } else if (!taken && duplicateBox(row)) {
        // Replacing the item widget deletes the old combo, after which duplicateBox returns
        // nullptr.
        LstRecettes->removeItemWidget(item, ColDuplicate);
    }
}

void TFrmImportRecettes::addFound(const QList<exchange::Found>& found)
{
    for (const exchange::Found& f : found) {
        // The row number is taken before the append, so found_[row] and topLevelItem(row) always
        // name the same recipe.
        const int row = int(found_.size());
        found_ << f;
        auto* item = new QTreeWidgetItem(LstRecettes);
        item->setText(ColName, f.card.name);
        item->setToolTip(ColName, f.source);
        item->setCheckState(ColName, Qt::Checked);
        // A negative count means the source gave none; it is shown as a dash rather than a number.
        item->setText(ColIngredients,
                      f.ingredients < 0 ? QStringLiteral("—") : QString::number(f.ingredients));
        item->setText(ColSteps, f.steps < 0 ? QStringLiteral("—") : QString::number(f.steps));
        item->setText(ColPicture,
                      f.card.picture.isEmpty() ? QStringLiteral("non") : QStringLiteral("oui"));
        // A picture that could not be taken does not drop the recipe: it is noted and the row
        // imports without one.
        if (!f.pictureProblem.isEmpty()) {
            item->setToolTip(ColPicture, f.pictureProblem);
            note(QStringLiteral("%1 : %2 La recette sera importée sans image.")
                     .arg(f.card.name, f.pictureProblem));
        }
        auto* family = new QComboBox(LstRecettes);
        family->setObjectName(QStringLiteral("CbxFamille%1").arg(row));
        family->setEditable(true);
        family->addItems(families_);
        // Set before the signal is connected, so no change is reported here; checkDuplicate is
        // called directly instead.
        family->setCurrentText(familyFor(f));
        family->setToolTip(QStringLiteral("Une famille qui n'existe pas encore est créée"));
        LstRecettes->setItemWidget(item, ColFamily, family);
        checkDuplicate(row);
        // The row is captured by value, which stays right because rows are never removed or
        // reordered.
        connect(family, &QComboBox::currentTextChanged, this, [this, row] { checkDuplicate(row); });
    }
    // Importer becomes usable as soon as anything has been found, even if every row is later
    // unticked.
    BtnImporter->setEnabled(!found_.isEmpty());
}

void TFrmImportRecettes::addFiles(const QStringList& paths)
{
    // One wait cursor for the whole batch; each file is read on its own, so an unreadable file
    // only adds a message.
    WaitCursor wait;
    for (const QString& path : paths) {
        try {
            addFound(exchange::readFile(path));
        } catch (const exchange::Error& e) {
            note(e.text());
        }
    }
}

void TFrmImportRecettes::BtnFichiersClick()
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Importer des recettes");
    // Description and pattern list alternate, separated by '|'; patterns within one entry are
    // separated by ';'.
    request.filter = QStringLiteral("Recettes (pages web, JSON)|*.html;*.htm;*.json|Pages web|"
                                    "*.html;*.htm|Fichiers JSON|*.json|Tous les fichiers|*");
    addFiles(ui::current().openFileNames(this, request));
}

void TFrmImportRecettes::BtnChargerClick()
{
    const QString address = EdtAdresse->text().trimmed();
    // An empty address only beeps; nothing is fetched.
    if (address.isEmpty()) {
        ui::beep();
        return;
    }
    WaitCursor wait;
    try {
        // The public fetchLimits, settable before the click, bound the fetch.
        addFound(exchange::readAddress(address, fetchLimits));
    } catch (const exchange::Error& e) {
        note(e.text());
    }
}

// Rows are walked in list order and unticked rows are left out. The first ticked row with an empty
// family stops the whole import with a message and the focus on its box, before anything is
// stored. A row without a duplicate combo keeps the default duplicate choice of ToStore. Nothing
// ticked only beeps. Otherwise storeCards stores the plan in one call, running beforeChange_, and
// its report stays in the public member for callers.
void TFrmImportRecettes::BtnImporterClick()
{
    QList<exchange::ToStore> plan;
    for (int row = 0; row < found_.size(); ++row) {
        if (LstRecettes->topLevelItem(row)->checkState(ColName) != Qt::Checked) continue;
        exchange::ToStore t{found_[row].card};
        // The family shown in the row wins over the card's own, so an edited family is what gets
        // stored.
        t.card.family = familyBox(row)->currentText().trimmed();
        if (t.card.family.isEmpty()) {
            ui::showMessage(QStringLiteral("Choisissez une famille pour « %1 ».").arg(t.card.name));
            familyBox(row)->setFocus();
            return;
        }
        if (QComboBox* d = duplicateBox(row))
            t.duplicate =
                d->currentText() == kSkip ? exchange::Duplicate::Skip : exchange::Duplicate::Copy;
        plan << t;
    }
    if (plan.isEmpty()) {
        ui::beep();
        return;
    }
    report = exchange::storeCards(attachment_, transaction_, plan, beforeChange_);
    // French keeps the singular for 0 and 1: "0 cocktail importé", "2 cocktails importés".
    QString text = report.stored <= 1 ? QStringLiteral("%1 cocktail importé.").arg(report.stored)
                                      : QStringLiteral("%1 cocktails importés.").arg(report.stored);
    if (!report.renamed.isEmpty())
        text += QStringLiteral("\nImportés comme copies : %1.")
                    .arg(report.renamed.join(QStringLiteral(", ")));
    if (!report.skipped.isEmpty())
        text += QStringLiteral("\nNon importés (nom déjà présent) : %1.")
                    .arg(report.skipped.join(QStringLiteral(", ")));
    if (!report.families.isEmpty())
        text += QStringLiteral("\nFamilles créées : %1.")
                    .arg(report.families.join(QStringLiteral(", ")));
    ui::showMessage(text);
    // The dialog is accepted only after a store; every early return above leaves it open.
    accept();
}
