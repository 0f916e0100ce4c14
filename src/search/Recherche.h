// TFrmRecherche: finds cocktails by what they hold. One field; after a short
// pause in the typing the list shows every cocktail whose name, family,
// ingredients line, garnish or bodies hold each typed word at the start of a
// word (accents, case and the ligatures œ and æ ignored), with a line of
// context. Enter or a double click opens the cocktail in the viewer;
// "Modifier" opens its card.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

class QLineEdit;
class QTimer;
class QTreeWidget;
class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmRecherche : public QDialog {
    Q_OBJECT
public:
    // Opened over the viewer or the management window, a cocktail chosen
    // puts that window on it and closes the search (`overCaller`); opened
    // from the main window, it opens the viewer over the search.
    explicit TFrmRecherche(QWidget* owner, bool overCaller = false);
    ~TFrmRecherche() override;

    // The pause after the last key press before the list follows, in ms.
    static constexpr int kPause = 200;
    // Rows shown at most; the count says how many match in all.
    static constexpr int kShown = 200;

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    QLineEdit* EditRecherche;
    TMyLabel* LblNombre;
    QTreeWidget* ListeResultats;
    // While the index is still being read: how far it is.
    TMyLabel* LblIndex;
    TMyButton* BtnVisualiser;
    TMyButton* BtnModifier;
    TMyButton* BtnReindexer;
    TMyButton* BtnFermer;
    QTimer* Timer1;
    // While the index is still being read, the list follows what it has.
    QTimer* TimerIndex;
    static constexpr int kIndexPoll = 250;

    void EditRechercheChange();
    void Timer1Timer(); // the pause is over: the list follows the field
    void TimerIndexTimer();
    void BtnVisualiserClick();
    void BtnModifierClick();
    void BtnReindexerClick();
    void BtnFermerClick();

    // The cocktail (IDRECETTE) and family of each row shown.
    double cocktailAt(int row) const;
    double familyAt(int row) const;

    // From the management window or the viewer: the search over them.
    static void openOver(QWidget* caller);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Puts the family list and the cocktail list on the current row's
    // cocktail; false (after saying so) when it is no longer there.
    bool standOnCurrent();
    void fill(const QStringList& words);
    // Says how far the index is read; true while it is not complete.
    bool showIndexState();

    bool overCaller_;
    bool shown_ = false;
    int indexed_ = -1; // cocktails the list was filled from, while reading
    struct Row {
        double cocktail;
        double family;
    };
    std::vector<Row> rows_;
};
