// The seam as the program runs it: Qt's boxes and dialogs answer with the
// platform's French buttons, filters and options as the windows give them.
#include "support/FakeUi.h"
#include "toolkit/ui/FileFilter.h"
#include "toolkit/ui/FontDialog.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/QtUi.h"

#include <functional>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Runs `act` on the modal window once it is up.
void whenModal(std::function<void(QWidget*)> act)
{
    // The zero-delay timer fires once the call under test has entered its own modal loop;
    // whenModal must therefore be armed before that call, which blocks until the window closes.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

// Matches the text exactly, mnemonic ampersand included, and gives nullptr when no button has it.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text) return button;
    return nullptr;
}

} // namespace

// Drives the Qt implementation of the ui seam through real dialogs, answering each one from a
// timer while the call under test waits.
class TestQtUi : public QObject {
    Q_OBJECT
private slots:
    void fileDialogFilters_data();
    void fileDialogFilters();
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void installReplacesAndRestores();
    void saveDialogLeavesOverwriteToCaller();
    void fontDialogCarriesColour();
    void fontDialogOkKeepsTheStyle_data();
    void fontDialogOkKeepsTheStyle();
};

// Filters come as description|patterns pairs with ';' between patterns. The rows show a third item
// without a partner being dropped, a description kept as written even when it already lists
// patterns, and an empty string giving no filters.
void TestQtUi::fileDialogFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("two pairs") << "Fichier JPEG|*.JPG;*.JPEG|Fichiers BMP|*.BMP"
                               << QStringList{"Fichier JPEG (*.JPG *.JPEG)",
                                              "Fichiers BMP (*.BMP)"};
    QTest::newRow("description left without patterns")
        << "fichier jpg|*.JPEG|*.JPEG" << QStringList{"fichier jpg (*.JPEG)"};
    QTest::newRow("patterns in the description")
        << "Fichiers texte (*.TXT)|*.TXT" << QStringList{"Fichiers texte (*.TXT) (*.TXT)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestQtUi::fileDialogFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, filters);
    QCOMPARE(ui::fileDialogFilters(filter), filters);
}

void TestQtUi::messageBoxAnswers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("press"); // a caption, or "Escape"
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("captions");
    // Buttons are flags combined with '|', stored as an int in the data table.
    const int yesNoCancel = int(ui::Button::Yes | ui::Button::No | ui::Button::Cancel);
    const QStringList french{"&Oui", "&Non", "Annuler"};
    QTest::newRow("yes") << yesNoCancel << "&Oui" << int(ui::Button::Yes) << french;
    QTest::newRow("no") << yesNoCancel << "&Non" << int(ui::Button::No) << french;
    // Escape answers Cancel, the one escape button among the three.
    QTest::newRow("escape cancels") << yesNoCancel << "Escape" << int(ui::Button::Cancel) << french;
    QTest::newRow("ok alone") << int(ui::Button::Ok) << "OK" << int(ui::Button::Ok)
                              << QStringList{"OK"};
}

// Checks both the answer returned and the captions shown, sorted first because the order of
// buttons in the box is the platform's.
void TestQtUi::messageBoxAnswers()
{
    QFETCH(int, buttons);
    QFETCH(QString, press);
    QFETCH(int, answer);
    QFETCH(QStringList, captions);

    ui::QtUi qt;
    QStringList shown;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        for (QAbstractButton* button : box->buttons())
            shown << button->text();
        if (press == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            buttonWithText(box, press)->click();
    });
    const ui::Button result =
        qt.messageBox(nullptr, QStringLiteral("Brimvale"), QStringLiteral("OK pour écraser x ?"),
                      ui::Icon::Question, ui::Buttons(buttons), ui::Button::None);
    QCOMPARE(int(result), answer);
    shown.sort();
    captions.sort();
    QCOMPARE(shown, captions);
}

// Constructing a FakeUi makes it current and destroying it puts back the one before, nesting like
// a stack, so ui::beep reaches only the innermost fake.
void TestQtUi::installReplacesAndRestores()
{
    ui::Ui* before = &ui::current();
    {
        FakeUi fake;
        QCOMPARE(&ui::current(), static_cast<ui::Ui*>(&fake));
        {
            FakeUi inner;
            ui::beep();
            QCOMPARE(inner.beeps, 1);
        }
        QCOMPARE(&ui::current(), static_cast<ui::Ui*>(&fake));
        QCOMPARE(fake.beeps, 0);
    }
    QCOMPARE(&ui::current(), before);
}

void TestQtUi::saveDialogLeavesOverwriteToCaller()
{
    // The notes' save command asks its own question before overwriting, so
    // the dialog must not ask first; a typed name gains the default suffix.
    QTemporaryDir folder;
    // A file already holding the name the dialog returns, so a dialog that confirms overwriting
    // would ask here.
    QFile existing(folder.filePath(QStringLiteral("recette.txt")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    ui::QtUi qt;
    bool asked = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // The non-native dialog is what lets the test select a name and accept it in-process.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // Had the dialog asked, its question would be up by now: answer it.
        QTimer::singleShot(50, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                box->buttons().constFirst()->click();
            }
        });
        dialog->selectFile(QStringLiteral("recette"));
        static_cast<QDialog*>(dialog)->accept();
    });
    // An empty first field, a text filter, the default suffix "txt" and the temporary folder to
    // start in.
    const QString path =
        qt.saveFileName(nullptr, {QString(), QStringLiteral("Fichiers texte (*.TXT)|*.TXT"),
                                  QStringLiteral("txt"), folder.path(), QString(), false});
    // Waits longer than the 50 ms timer, so its check has run before asked is read.
    QTest::qWait(100);
    QVERIFY(!asked);
    // The typed "recette" comes back with the ".txt" suffix, in the chosen folder.
    QCOMPARE(path, folder.filePath(QStringLiteral("recette.txt")));
}

// The dialog shows the colour in a combo box named colorBox under French names, and choice() joins
// the current font and colour.
void TestQtUi::fontDialogCarriesColour()
{
    ui::FontChoice navy{QFont(QStringLiteral("Liberation Sans"), 12), QColor(0, 0, 128)};
    ui::FontDialog dialog(navy);
    QCOMPARE(dialog.color(), QColor(0, 0, 128));
    auto* colours = dialog.findChild<QComboBox*>(QStringLiteral("colorBox"));
    QVERIFY(colours);
    QCOMPARE(colours->currentText(), QStringLiteral("Bleu marine"));

    colours->setCurrentIndex(colours->findText(QStringLiteral("Rouge")));
    QCOMPARE(dialog.choice().color, QColor(255, 0, 0));
    QCOMPARE(dialog.choice().font.family(), QStringLiteral("Liberation Sans"));

    // A typeface shown through its look-alike is listed under the
    // look-alike's name, and given back under its own when left unchanged.
    ui::FontDialog substituted(
        {ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true), QColor(Qt::black)});
    QCOMPARE(substituted.currentFont().family(), QStringLiteral("Liberation Sans"));
    // Left unchanged, the original family comes back bold, at the point size 8 that this check
    // expects.
    QCOMPARE(substituted.choice().font.family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(substituted.choice().font.bold());
    QCOMPARE(substituted.choice().font.pointSize(), 8);

    // A colour outside the sixteen stays choosable.
    ui::FontDialog custom({QFont(), QColor(12, 34, 56)});
    QCOMPARE(custom.color(), QColor(12, 34, 56));
}

void TestQtUi::fontDialogOkKeepsTheStyle_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    // Three families in five styles each, fifteen rows; underline is tried only together with
    // bold.
    for (const char* family : {"Liberation Sans", "Liberation Serif", "MS Sans Serif"}) {
        QTest::addRow("%s, regular", family) << family << false << false << false;
        QTest::addRow("%s, bold", family) << family << true << false << false;
        QTest::addRow("%s, italic", family) << family << false << true << false;
        QTest::addRow("%s, bold italic", family) << family << true << true << false;
        QTest::addRow("%s, underlined bold", family) << family << true << false << true;
    }
}

// The style list names the styles as the typeface does, while Qt's French
// texts name a font's style in French: Ok without a change must still give
// back the style the dialog was opened on.
void TestQtUi::fontDialogOkKeepsTheStyle()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    // Without the French texts the test would pass trivially, so it stops here unless "Bold" is
    // translated.
    QVERIFY2(QCoreApplication::translate("QFontDatabase", "Bold") != QLatin1String("Bold"),
             "Qt's French texts are loaded, as the program loads them");

    QFont font(family, 10);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    ui::QtUi qt;
    // Ok is clicked at once, with nothing changed in the dialog.
    whenModal([](QWidget* modal) {
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    // chooseFont gives no value when the dialog is cancelled, so a value here shows that Ok was
    // taken.
    const std::optional<ui::FontChoice> chosen = qt.chooseFont(nullptr, {font, QColor(0, 0, 128)});
    QVERIFY(chosen);
    QCOMPARE(chosen->font.family(), family);
    QCOMPARE(chosen->font.bold(), bold);
    QCOMPARE(chosen->font.italic(), italic);
    QCOMPARE(chosen->font.underline(), underline);
    QCOMPARE(chosen->font.pointSize(), 10);
    QCOMPARE(chosen->color, QColor(0, 0, 128));
}

BRIMVALE_UI_TEST_MAIN(TestQtUi)
#include "tst_qtui.moc"
