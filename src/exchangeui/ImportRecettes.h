// "Importer des recettes": files (several at once) or a web address are
// read, what was found is listed (name, family, ingredients, steps,
// picture) with a box to untick each, the family chosen per recipe, and a
// name its family already holds imported as a copy or not at all. Nothing
// is stored before "Importer", and then everything at once or nothing.
#pragma once

#include "exchange/Collection.h"
#include "exchange/Sources.h"

#include <functional>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Attachment;
class Transaction;
} // namespace db

class TFrmImportRecettes : public QDialog {
    Q_OBJECT
public:
    // Works in the transaction given (the program's one); `beforeChange` runs
    // before anything is stored.
    TFrmImportRecettes(QWidget* owner, db::Attachment& attachment, db::Transaction& transaction,
                       std::function<void()> beforeChange = {});

    // Columns of the list.
    enum Column { ColName, ColFamily, ColIngredients, ColSteps, ColPicture, ColDuplicate };

    QPushButton* BtnFichiers;
    QLineEdit* EdtAdresse;
    QPushButton* BtnCharger;
    QComboBox* CbxFamille; // for recipes whose category names no family
    QTreeWidget* LstRecettes;
    QPlainTextEdit* MemMessages;
    QPushButton* BtnImporter;
    QPushButton* BtnAnnuler;

    // Reads files as "Fichiers…" does once they are chosen.
    void addFiles(const QStringList& paths);
    // Fetches the address typed, as "Charger" does.
    void BtnChargerClick();
    void BtnFichiersClick();
    void BtnImporterClick();

    // The family combo box and the duplicate choice of a row.
    QComboBox* familyBox(int row) const;
    QComboBox* duplicateBox(int row) const; // nullptr when the name is free

    exchange::FetchLimits fetchLimits;
    // What the last import stored.
    exchange::StoreReport report;

private:
    void addFound(const QList<exchange::Found>& found);
    void note(const QString& text);
    void checkDuplicate(int row);
    QString familyFor(const exchange::Found& f) const;

    db::Attachment& attachment_;
    db::Transaction& transaction_;
    std::function<void()> beforeChange_;
    QList<exchange::Found> found_;
    QStringList families_;
};
