/*
 * A modal dialog with one text field, filled with the given names one per line. Ok accepts it and
 * Annuler rejects it. The caller reads names() once the dialog has been accepted. names() trims
 * each line and drops blank ones. It does not merge duplicates: Shelf::setAlwaysThere merges them
 * by key.
 */
#include "bar/Toujours.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"

#include <QPlainTextEdit>

using forms::place;

TFrmToujours::TFrmToujours(QWidget* owner, const QStringList& names) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmToujours"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Toujours là"), {340, 300});

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {16, 12, 308, 32});
    forms::setTextColor(MyLabel1, QColor(0, 0, 128));
    MyLabel1->setWordWrap(true);
    MyLabel1->setCaption(QStringLiteral("Ingrédients comptés comme toujours là, un par ligne :"));

    EditNoms = place(new QPlainTextEdit(MyPanel1), "EditNoms", {16, 48, 308, 200});
    // The names are joined with line feeds, the separator names() splits on, so an unchanged text
    // gives the same list back.
    EditNoms->setPlainText(names.join(u'\n'));

    BtnOk = place(new TMyButton(MyPanel1), "BtnOk", {148, 262, 80, 24});
    BtnOk->setCaption(QStringLiteral("&Ok"));
    connect(BtnOk, &TMyControl::clicked, this, &QDialog::accept);
    BtnAnnuler = place(new TMyButton(MyPanel1), "BtnAnnuler", {244, 262, 80, 24});
    BtnAnnuler->setCaption(QStringLiteral("&Annuler"));
    connect(BtnAnnuler, &TMyControl::clicked, this, &QDialog::reject);
}

QStringList TFrmToujours::names() const
{
    QStringList out;
    for (const QString& line : EditNoms->toPlainText().split(u'\n')) {
        // Trimming also removes a trailing carriage return left when text with CR LF line ends is
        // pasted.
        const QString name = line.trimmed();
        if (!name.isEmpty()) out << name;
    }
    return out;
}
