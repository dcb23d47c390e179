#pragma once
// The main window: the frame of every login, whole on the screen. It holds the login state that
// every subsystem reads (Session()), a banner with the school's names (standing, whole) and its
// scrolling mottos, a status bar with the user, the school year, the date and the time, the left
// band with the shortcut buttons, the pictures other forms borrow, and the routines that write a
// date and an amount in French words.

#include "LoginState.h"
#include "MenuRegistry.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QVector>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPainter;
class QPushButton;
class QTimer;

// A picture component: holds a picture and shows it stretched, proportionally or as it is.
class TImageBox : public QLabel {
    Q_OBJECT
public:
    explicit TImageBox(QWidget* parent = nullptr);
    bool Stretch = false;
    bool Proportional = false;
    bool Center = false;
    QImage Picture() const { return picture_; }
    void SetPicture(const QImage& picture);  // a null picture clears it

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// A status bar of owner-drawn panels. Each panel has a width and a text; the last one reaches the
// right edge. Painting calls OnDrawPanel once per panel with the panel's rectangle, Canvas being
// the painter of the bar meanwhile.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    struct TStatusPanel {
        int Width = 50;
        QString Text;
        // Shorter forms of the text, the longest first, for a panel too narrow for it.
        QStringList Courts;
    };
    explicit TStatusBar(QWidget* parent = nullptr);

    // The picture of a panel stands left of its text.
    static constexpr int MargeTexte = 39;

    QVector<TStatusPanel> Panels;
    QPainter* Canvas = nullptr;
    std::function<void(TStatusBar*, int, const QRect&)> OnDrawPanel;

    // Changes a panel's text and repaints the bar; the shorter forms given stand in for it when
    // the panel cannot hold it.
    void SetPanelText(int panel, const QString& text, const QStringList& courts = QStringList());
    QRect PanelRect(int panel) const;
    // Where a panel's text is written.
    QRect TextRect(int panel) const;
    // What a panel shows, in the bar's font: its text when the panel holds it whole, else the
    // first of its shorter forms the panel holds whole, else the shortest one cut with "…".
    QString TexteAffiche(int panel) const;
    // The width of a panel's whole text in the bar's font.
    int LargeurTexte(int panel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TAccueil : public QMainWindow {
    Q_OBJECT
public:
    explicit TAccueil(QWidget* parent = nullptr);
    ~TAccueil() override;

    // The login state, shared with the routines of every subsystem.
    TLoginState& Etat() { return Session(); }

    // Components, in the order of the form description.
    QLabel* Label2;             // mottos line, scrolls to the right
    QLabel* Label1;             // school names line, still and whole, centred right of the band
    TImageBox* Image1;          // hidden: placeholder photo of the duplicate search
    QWidget* Shape1;            // the left band
    TImageBox* Image2;          // the central picture
    TImageBox* Photo;           // hidden: placeholder photo of a new student or staff member
    TImageBox* ImageLogo;       // hidden: the school logo, loaded at login
    QLabel* LabelNomLogiciel;   // the program-name banner
    TImageBox* ImageLogoModule; // hidden: the module's logo
    TImageBox* DefaultStudentPictureImage;  // hidden: placeholder student picture
    TStatusBar* StatusBar1;
    QPushButton* BitBtnEleves;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtnAbsence;
    QPushButton* BitBtn6;       // "Déconnexion"
    QPushButton* BitBtn9;       // "Quitter"
    QMenuBar* MainMenu1;
    QTimer* Timer1;             // mottos scrolling, 100 ms
    QTimer* Timer2;             // date and time panels, 1 s
    QTimer* Timer3;             // one-shot status-bar layout, 200 ms

    // The menus and items the frame handles itself; every item of the tree (MainMenuTree()) is
    // reached by name through MenuItem().
    QMenu* FichierMenuItem;
    QAction* FichierDeconnexionMenuItem;
    QAction* FichierQuitterMenuItem;
    QMenu* Outils1;
    QAction* Calculatrice1;
    QAction* Configurationdelimpression1;
    QMenu* N2;
    QAction* Aide2;
    QAction* Apropos2;

    // Shapes the menu and the shortcut buttons for the user who just logged in; called by the
    // login. Runs MettreEnFormeMenu() unless replaced.
    std::function<void()> ShapeMenu;

    // The action of a menu item or of a menu (its menu action) by component name; nullptr when
    // the tree has no such item.
    QAction* MenuItem(const QString& name) const;
    // True when the item is visible and every menu holding it is too: the user can reach it.
    bool MenuItemAccessible(const QString& name) const;
    // Sets every item and the four shortcut buttons from the design, then from the login state.
    void MettreEnFormeMenu();
    // The handler of every menu item that opens a form: the menu's own refusals, then the form
    // registered for the item, or a message saying that the feature is not available yet. Errors
    // while the form is prepared are shown as the general error message.
    void OuvrirMenu(const QString& item);
    // What the openers receive from the main window.
    TMenuContext MenuContext() const;

    // Event handlers.
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void FormResize();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    // The widths of the status bar's panels for the window's width: the user's panel (login and
    // school year) takes from the school's names, which the banner shows whole, the room its whole
    // text needs, the names keeping at least half their panel.
    void DisposerBarreEtat();
    void StatusBar1DrawPanel(TStatusBar* StatusBar, int Panel, const QRect& Rect);
    void FichierDeconnexionMenuItemClick();
    void FichierQuitterMenuItemClick();
    void Aide2Click();
    void Calculatrice1Click();
    void Configurationdelimpression1Click();
    void Apropos2Click();

    // Writes the stop row of the journal and ends the program; no question.
    void Quit();
    // Draws one status-bar panel: its picture, then its text.
    void PaintStatusBar(TStatusBar* StatusBar, int Panel, const QRect& Rect);
    // Sets the banner lines (and status panel 0) and the user panel from the login state.
    void SetBanner(const QString& Names, const QString& Mottos);
    // Writes the names and the mottos small enough for each line to fit in the window; names still
    // too long go on several lines.
    void AjusterBanniere();
    void RefreshUserPanel();

    // Today's date as "Jeudi le, 10 Décembre 2026".
    static QString AfficheDate();
    static QString AfficheDate(const QDate& date);

    // Amounts in French words. IntToLetters writes each word after one blank (" VINGT et UN",
    // "Moins DOUZE", " Zéro"); NumericToLetters adds the currency (" DEUX Francs CFA et  CINQUANTE
    // Centimes"). Whole parts beyond the 32-bit range are written too (" TROIS MILLIARDS").
    static QString IntToLetters(qint64 N);
    static void SeparateIntDec(long double Value, qint64& IntPart, qint64& DecPart);
    static QString NumericToLetters(long double Value);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The folder of the program file, where the status-bar pictures are looked for.
    static QString ProgramFolder();
    void BuildMainMenu();
    void BuildShortcutButtons();

    QHash<QString, QAction*> menuItems_;
};

extern TAccueil* Accueil;
