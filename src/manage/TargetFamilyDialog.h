// The common part of the move and copy dialogs: the cocktail's name, a target
// family chosen in a list read by a private query (so choosing does not move
// the shared family list), and "&Annuler". The selection record's
// IdModifFamille holds the target.
#pragma once

#include <QDialog>

class TMyButton;
class TMyLabel;
class TMyPanel;
namespace ds {
class DataSource;
class Query;
} // namespace ds
namespace dbctrls {
class DBEdit;
class DBLookupComboBox;
} // namespace dbctrls

class TargetFamilyDialog : public QDialog {
    Q_OBJECT
public:
    ~TargetFamilyDialog() override;

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    dbctrls::DBEdit* DBEdit1;
    TMyLabel* MyLabel2;
    dbctrls::DBLookupComboBox* DBLookupComboBox2;
    TMyButton* MyButton2;
    ds::Query* IBFAMILLELOCAL;
    ds::DataSource* DSFAMILLELOCAL;

    void MyButton2Click();

protected:
    // `title` is the first label's caption, `titleWidth` its width.
    TargetFamilyDialog(QWidget* owner, const QString& caption, QSize client, const QString& title,
                       int titleWidth);
    // Sets the target to the cocktail's own family and opens the family list.
    void FormCreate();
    // The action button at its place in the button row.
    TMyButton* actionButton(const char* name, const QString& caption);
    // The target family's key.
    double target() const;
    void showEvent(QShowEvent* event) override;
};
