/*
 * Runs the main window: a scrolling banner, a side band of buttons, a painted status bar and a
 * menu built from tables, plus the writing of dates and amounts in French words. The constructor
 * creates the widgets, then the menu and timers, and lays everything out last, because the layout
 * code uses them all. Menu items without a handler of their own and the shortcut buttons meet in
 * OuvrirMenu, which prepares a context and asks the registry for the form. Session() holds the
 * login and year shared with the other forms, and Password's Deconnexion flag tells a logout from
 * a real close.
 */
#include "AccueilU.h"

#include "AProposU.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "JournalU.h"
#include "LoginState.h"
#include "MenuPrincipal.h"
#include "ReportTypes.h"
#include "System.h"
#include "Upassword.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

TAccueil* Accueil = nullptr;

namespace {

const QString kDomaineAdministration = QStringLiteral("Administration de la Base de donnees");
constexpr int kDesignClientWidth = 990;
constexpr int kDesignClientHeight = 735;
// 735 - 518 leaves 217 pixels between the top of the mottos and the bottom of the client area, the
// distance FormResize keeps: in a client area 900 high they stand at 683.
constexpr int kLabel2Top = 518;
constexpr int kBandWidth = 130;
constexpr int kLabel1Pixels = 64;  // the names' size as designed
constexpr int kLabel2Pixels = 48;  // the mottos' size as designed

QFont FormFont(const char* family, int pixels, bool bold)
{
    // The size is set in pixels and not in points, so that the text keeps its proportion to the
    // fixed pixel positions whatever the screen's resolution.
    QFont f(MapFontFamily(QString::fromLatin1(family)));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Colours of the form description are BGR integers.
QColor BgrColor(int bgr)
{
    // The lowest byte is red: 16772055 is FFEBD7 in hexadecimal and gives red 215, green 235 and
    // blue 255.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The central picture: an open book on a blue ground.
QImage CentralPicture()
{
    QImage img(598, 348, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the corners outside the rounded ground must be
    // cleared.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 348);
    ground.setColorAt(0, QColor(0x2b, 0x4c, 0x9a));
    ground.setColorAt(1, QColor(0x7f, 0xa8, 0xe0));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(4, 4, 590, 340), 24, 24);
    const QPointF spine(299, 300);
    // The same page is drawn twice, mirrored about the spine by the sign: its outer edge falls at
    // 299 - 230 = 69 and at 299 + 230 = 529.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(spine);
        page.cubicTo(spine.x() + side * 80, 250, spine.x() + side * 170, 260, spine.x() + side * 230, 290);
        page.lineTo(spine.x() + side * 230, 90);
        page.cubicTo(spine.x() + side * 170, 60, spine.x() + side * 80, 60, spine.x(), 100);
        page.closeSubpath();
        p.setBrush(QColor(0xfb, 0xf8, 0xef));
        p.setPen(QPen(QColor(0x1c, 0x2e, 0x5c), 3));
        p.drawPath(page);
        p.setPen(QPen(QColor(0x9a, 0xa9, 0xc8), 2));
        for (int i = 0; i < 6; ++i) {
            const double y = 120 + i * 26;
            p.drawLine(QPointF(spine.x() + side * 30, y), QPointF(spine.x() + side * 200, y + 8));
        }
    }
    return img;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Picture component

TImageBox::TImageBox(QWidget* parent) : QLabel(parent) {}

void TImageBox::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TImageBox::paintEvent(QPaintEvent*)
{
    // QLabel's own painting is not called, so this component shows its picture and nothing else;
    // without a picture it leaves its area untouched.
    if (picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target(QPointF(0, 0), QSizeF(picture_.size()));
    // Stretch wins over Proportional and fills the box whatever the picture's shape. With neither,
    // the picture keeps its natural size from the top left corner and what goes past the box is
    // cut.
    if (Stretch) {
        target = QRectF(rect());
    } else if (Proportional) {
        QSizeF s = QSizeF(picture_.size());
        // A 400 by 200 picture in a 160 by 160 box becomes 160 by 80; Center then moves its top to
        // 40.
        s.scale(QSizeF(size()), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), s);
    }
    if (Center) target.moveCenter(QRectF(rect()).center());
    p.drawImage(target, picture_);
}

// ---------------------------------------------------------------------------------------------
// Status bar

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {}

void TStatusBar::SetPanelText(int panel, const QString& text, const QStringList& courts)
{
    // A panel that does not exist is ignored. The shorter captions are replaced together with the
    // text, so none that belonged to an earlier text can be shown for the new one.
    if (panel < 0 || panel >= Panels.size()) return;
    Panels[panel].Text = text;
    Panels[panel].Courts = courts;
    update();
}

QRect TStatusBar::TextRect(int panel) const
{
    const QRect r = PanelRect(panel);
    return QRect(r.left() + MargeTexte, r.top(), std::max(0, r.width() - MargeTexte - 1), r.height());
}

// Chooses what a panel can show whole: the full text first, then the shorter captions in the order
// given, so these must run from the longest to the shortest. When none fits, the last of them is
// the one cut, or the text itself if there are none.
QString TStatusBar::TexteAffiche(int panel) const
{
    if (panel < 0 || panel >= Panels.size()) return QString();
    const QFontMetrics fm(font());
    const int largeur = TextRect(panel).width();
    const TStatusPanel& p = Panels[panel];
    if (fm.horizontalAdvance(p.Text) <= largeur) return p.Text;
    for (const QString& court : p.Courts)
        if (fm.horizontalAdvance(court) <= largeur) return court;
    // A text longer than its panel ends with "…" rather than being cut in the middle of a word.
    return fm.elidedText(p.Courts.isEmpty() ? p.Text : p.Courts.last(), Qt::ElideRight, largeur);
}

// Measures the full text, whatever the panel's present width. Zero stands for an empty or unknown
// panel, which DisposerBarreEtat reads as no need for room.
int TStatusBar::LargeurTexte(int panel) const
{
    if (panel < 0 || panel >= Panels.size() || Panels[panel].Text.isEmpty()) return 0;
    return QFontMetrics(font()).horizontalAdvance(Panels[panel].Text);
}

// The index must be valid, since the widths are read without a check; TexteAffiche tests it before
// it gets here.
QRect TStatusBar::PanelRect(int panel) const
{
    int left = 0;
    for (int i = 0; i < panel; ++i) left += Panels[i].Width;
    // The last panel runs to the edge of the bar and its own Width is ignored: with widths 700,
    // 50, 50, 50 in a bar of 990 it goes from 800 to 990.
    const int right = panel == Panels.size() - 1 ? width() : left + Panels[panel].Width;
    return QRect(left, 0, std::max(0, right - left), height());
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // The painter lives only during this call. It is lent to the drawing callback through Canvas
    // and withdrawn at the end, and PaintStatusBar draws nothing when Canvas is null.
    Canvas = &p;
    for (int i = 0; i < Panels.size(); ++i) {
        const QRect r = PanelRect(i);
        if (r.width() <= 0) continue;
        // The clip keeps a panel's drawing out of its neighbours, and save and restore keep the
        // pen, font and clip set for one panel from reaching the next.
        p.save();
        p.setClipRect(r);
        if (OnDrawPanel) OnDrawPanel(this, i, r);
        p.restore();
    }
    Canvas = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Main window

TAccueil::TAccueil(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Accueil"));
    setWindowTitle(QStringLiteral("TALVEN Duruzi"));
    // The flags are listed one by one and leave out the maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(FormFont("Palatino Linotype", 15, true));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BgrColor(16772055));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    // The three helpers of this constructor set the object name as well, because the buttons are
    // later looked up by it. The widgets belong to the client area, which frees them.
    auto label = [client](const char* name, int pixels, const QColor& colour) {
        auto* l = new QLabel(client);
        l->setObjectName(QLatin1String(name));
        l->setFont(FormFont("Times New Roman", pixels, false));
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, colour);
        l->setPalette(lp);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto image = [client](const char* name, int w, int h, bool visible) {
        auto* i = new TImageBox(client);
        i->setObjectName(QLatin1String(name));
        i->setGeometry(0, 0, w, h);
        i->setVisible(visible);
        return i;
    };

    // Created in the order of the form description: the band covers the scrolling labels.
    Label2 = label("Label2", kLabel2Pixels, Qt::blue);
    Label2->move(kBandWidth, kLabel2Top);
    Label1 = label("Label1", kLabel1Pixels, QColor(0, 0, 128));
    Label1->move(kBandWidth, 15);
    Label1->setWordWrap(true);
    Image1 = image("Image1", 105, 105, false);
    Image1->Stretch = true;
    Shape1 = new QWidget(client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette band = Shape1->palette();
    band.setColor(QPalette::Window, BgrColor(16639952));
    Shape1->setPalette(band);
    Image2 = image("Image2", 598, 348, true);
    Image2->SetPicture(CentralPicture());
    // These images start hidden but are more than decoration: MenuContext hands the pictures of
    // Photo and ImageLogo to the forms it opens, and ImageLogoModule supplies the one in the about
    // box.
    Photo = image("Photo", 160, 160, false);
    Photo->Center = true;
    Photo->Proportional = true;
    ImageLogo = image("ImageLogo", 160, 160, false);
    LabelNomLogiciel = label("LabelNomLogiciel", 64, QColor(0, 0, 128));
    LabelNomLogiciel->move(kBandWidth, 129);
    ImageLogoModule = image("ImageLogoModule", 229, 115, false);
    DefaultStudentPictureImage = image("DefaultStudentPictureImage", 105, 105, false);

    auto button = [client](const char* name, const QString& caption, int top, int height, bool visible) {
        auto* b = new QPushButton(caption, client);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(10, top, 110, height);
        b->setVisible(visible);
        // The buttons take the focus with the Tab key but not with a mouse click.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    // The four shortcut buttons start hidden and without a caption. BuildShortcutButtons finds
    // them by object name and fills them in, so they must exist before it runs; MettreEnFormeMenu
    // can then show them.
    BitBtnEleves = button("BitBtnEleves", QString(), 10, 80, false);
    BitBtn2 = button("BitBtn2", QString(), 100, 80, false);
    BitBtn3 = button("BitBtn3", QString(), 190, 80, false);
    BitBtnAbsence = button("BitBtnAbsence", QString(), 280, 80, false);
    BitBtn6 = button("BitBtn6", QStringLiteral("Déconnexion"), 380, 40, true);
    BitBtn9 = button("BitBtn9", QStringLiteral("Quitter"), 430, 40, true);
    connect(BitBtn6, &QPushButton::clicked, this, &TAccueil::FichierDeconnexionMenuItemClick);
    connect(BitBtn9, &QPushButton::clicked, this, &TAccueil::FichierQuitterMenuItemClick);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(25);
    StatusBar1->setFont(FormFont("Palatino Linotype", 16, false));
    QPalette sb = StatusBar1->palette();
    sb.setColor(QPalette::Window, Qt::white);
    StatusBar1->setPalette(sb);
    StatusBar1->setAutoFillBackground(true);
    // These are starting widths: DisposerBarreEtat replaces the first three, and the fourth panel
    // takes what is left.
    StatusBar1->Panels = {{700, QString()}, {50, QString()}, {50, QString()}, {50, QString()}};
    StatusBar1->OnDrawPanel = [this](TStatusBar* bar, int panel, const QRect& r) { StatusBar1DrawPanel(bar, panel, r); };
    setStatusBar(StatusBar1);

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    BuildMainMenu();
    BuildShortcutButtons();
    // The menu is not shaped here. Until this callback is called, the items keep the visibility
    // given by the menu table.
    ShapeMenu = [this] { MettreEnFormeMenu(); };

    // The timers start at once, but their handlers wait for the event loop to deliver the
    // timeouts.
    auto timer = [this](const char* name, int ms, void (TAccueil::*handler)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, handler);
        t->start();
        return t;
    };
    // Timer1 moves the mottos ten times a second, Timer2 refreshes the date and time once a
    // second, and Timer3 fires a single time because its handler stops it.
    Timer1 = timer("Timer1", 100, &TAccueil::Timer1Timer);
    Timer2 = timer("Timer2", 1000, &TAccueil::Timer2Timer);
    Timer3 = timer("Timer3", 200, &TAccueil::Timer3Timer);

    // Client area of the design, then the whole available area of the screen, its frame (title bar
    // included) inside it, kept so when the desktop frames it.
    resize(kDesignClientWidth, kDesignClientHeight + MainMenu1->sizeHint().height() + 25);
    PlacerFenetrePrincipale(this);
    // Kept last, since FormResize uses the band, the labels, the picture and the status bar. It
    // also gives a first layout while the window is hidden, when Qt holds back the resize event
    // until the window is shown.
    FormCreate();
}

TAccueil::~TAccueil()
{
    // The global pointer is cleared only if it names this window, so destroying another instance
    // leaves it alone.
    if (Accueil == this) Accueil = nullptr;
}

QString TAccueil::ProgramFolder()
{
    // Qt needs an application object to know the folder, hence the empty string without one.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void TAccueil::FormCreate()
{
    Session().Arret = false;
    FormResize();
}

void TAccueil::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
    DisposerBarreEtat();
}

void TAccueil::FormResize()
{
    // The frame's size is used here, title bar and borders included, whereas the band takes the
    // height of the client area.
    const int W = frameGeometry().width();
    const int H = frameGeometry().height();
    QWidget* client = centralWidget();
    Shape1->setGeometry(0, 0, kBandWidth, client->height());
    const int B = Shape1->width();
    // Centres the picture in the area right of the band, less twice the status bar's height. A
    // frame of 990 by 735 gives 130 + (990 - 130 - 598) / 2 = 261 and (735 - 50 - 348) / 2 = 168.
    Image2->move(B + (W - B - Image2->width()) / 2, (H - 2 * StatusBar1->height() - Image2->height()) / 2);
    LabelNomLogiciel->setText(QStringLiteral("TALVEN REPORT"));
    LabelNomLogiciel->setGeometry(B, LabelNomLogiciel->y(), W - B, LabelNomLogiciel->sizeHint().height());
    // Label2 keeps its distance from the bottom edge.
    Label2->move(Label2->x(), client->height() - (kDesignClientHeight - kLabel2Top));
    AjusterBanniere();
}

// The names and the mottos each fit in the width right of the band (a laptop's 1366 pixels
// included): a line too long for it is written smaller, down to a readable size. The names stand
// still, centred in that width, whole: still too long at that size, they go on the next lines.
void TAccueil::AjusterBanniere()
{
    // The 20 pixels are a margin of 10 on either side: a window 1366 wide leaves 1216.
    const int largeur = std::max(0, width() - kBandWidth - 20);
    const auto ajuster = [largeur](QLabel* l, int pixels) {
        QFont f = l->font();
        // The search starts from the designed size on each call and not from the current one, so
        // that the text grows back when the window widens or the names become shorter.
        f.setPixelSize(pixels);
        const int minimum = 18;
        // The size goes down by 2 until the text fits on one line or reaches 18. Both designed
        // sizes are even, so the search stops exactly at 18 and not below it.
        while (f.pixelSize() > minimum && QFontMetrics(f).horizontalAdvance(l->text()) > largeur)
            f.setPixelSize(f.pixelSize() - 2);
        l->setFont(f);
    };
    ajuster(Label1, kLabel1Pixels);
    // Label1 wraps, so its height depends on the font just chosen and must be asked for after it.
    Label1->setGeometry(kBandWidth + 10, Label1->y(), largeur, Label1->heightForWidth(largeur));
    ajuster(Label2, kLabel2Pixels);
    // The mottos stay on one line and take their natural size, which may be wider than the window.
    // Timer1Timer needs this width to know how far back to put them.
    Label2->resize(Label2->sizeHint());
}

// Banner scrolling: the mottos run to the right and re-enter from behind the band.
void TAccueil::Timer1Timer()
{
    const int W = frameGeometry().width();
    // A step of 15 pixels every 100 ms makes about 150 pixels a second. Once past the right edge,
    // a text 600 wide restarts at 130 - 600 = -470, its right end touching the edge of the band
    // that hides it.
    if (Label2->x() < W) Label2->move(Label2->x() + 15, Label2->y());
    else Label2->move(kBandWidth - Label2->width(), Label2->y());
}

void TAccueil::Timer2Timer()
{
    StatusBar1->SetPanelText(2, AfficheDate());
    StatusBar1->SetPanelText(3, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TAccueil::Timer3Timer()
{
    // The timer would otherwise go on repeating; one more layout shortly after the start is all it
    // is for.
    Timer3->stop();
    DisposerBarreEtat();
}

// Shares the bar between the panels. The names and the user split the width less 385, the names
// getting 100 more; the date has 265, and about 120 is left for the clock. A frame 1366 wide gives
// 540, 440, 265 and 121.
void TAccueil::DisposerBarreEtat()
{
    const int W = frameGeometry().width();
    int noms = (W - 385) / 2 + 50;
    int utilisateur = (W - 385) / 2 - 50;
    const int besoin = StatusBar1->LargeurTexte(1) + TStatusBar::MargeTexte + 10;
    // When the user's text needs more room, it is taken from the names, but never more than half
    // of theirs. With the widths above and a need of 500, the names give 60 and the panels become
    // 480 and 500. An empty text asks for nothing.
    if (StatusBar1->LargeurTexte(1) > 0 && besoin > utilisateur && noms > 0) {
        const int pris = std::min(besoin - utilisateur, noms / 2);
        noms -= pris;
        utilisateur += pris;
    }
    StatusBar1->Panels[0].Width = noms;
    StatusBar1->Panels[1].Width = utilisateur;
    StatusBar1->Panels[2].Width = 265;
    StatusBar1->update();
}

void TAccueil::StatusBar1DrawPanel(TStatusBar* StatusBar, int Panel, const QRect& Rect)
{
    PaintStatusBar(StatusBar, Panel, Rect);
}

void TAccueil::PaintStatusBar(TStatusBar* StatusBar, int Panel, const QRect& Rect)
{
    // The order of the pictures is that of the panels, so the two must change together.
    static const char* const pictures[] = {"/images/etab.bmp", "/images/utilisateur.bmp", "/images/date.bmp",
                                           "/images/heure.bmp"};
    QPainter* canvas = StatusBar->Canvas;
    if (!canvas) return;
    QImage bitmap;
    if (Panel >= 0 && Panel < 4) {
        const QString file = ProgramFolder() + QLatin1String(pictures[Panel]);
        // A picture that is absent or cannot be read leaves its place empty; the text does not
        // move, because its margin is fixed.
        if (QFile::exists(file)) bitmap.load(file);
    }
    canvas->fillRect(Rect, StatusBar->palette().window());
    if (!bitmap.isNull()) canvas->drawImage(QPoint(Rect.left() + 10, Rect.top() + 2), bitmap);
    canvas->setPen(Qt::black);
    canvas->setFont(StatusBar->font());
    // This is the rectangle TStatusBar::TextRect computes. TexteAffiche picks its caption for that
    // width, so a change to one must be made to the other.
    const QRect textRect(Rect.left() + TStatusBar::MargeTexte, Rect.top(), std::max(0, Rect.width() - TStatusBar::MargeTexte - 1),
                         Rect.height());
    canvas->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, StatusBar->TexteAffiche(Panel));
}

void TAccueil::SetBanner(const QString& Names, const QString& Mottos)
{
    Label1->setText(Names);
    Label2->setText(Mottos);
    // The fonts are fitted after both texts are set, since the size depends on their length.
    AjusterBanniere();
    StatusBar1->SetPanelText(0, Names);
}

void TAccueil::RefreshUserPanel()
{
    const TLoginState& s = Session();
    // The school year stays whole in a narrow panel (a netbook's): a shorter caption first, then
    // the year alone.
    StatusBar1->SetPanelText(1, s.Login + QStringLiteral(" ---- Année académique ") + s.Annee,
                             {s.Login + QStringLiteral(" ---- Année ") + s.Annee, s.Login + QStringLiteral(" - ") + s.Annee, s.Annee});
    // The widths follow the length of the user's text, so they are worked out again once it has
    // changed.
    DisposerBarreEtat();
    // Called directly so that the date and time are there at once and not at the timer's next
    // tick.
    Timer2Timer();
}

// ---------------------------------------------------------------------------------------------
// Main menu and shortcut buttons

void TAccueil::BuildMainMenu()
{
    // The items the frame handles itself; every other item with a handler opens a form.
    const QHash<QString, void (TAccueil::*)()> ownHandlers = {
        {QStringLiteral("FichierDeconnexionMenuItem"), &TAccueil::FichierDeconnexionMenuItemClick},
        {QStringLiteral("FichierQuitterMenuItem"), &TAccueil::FichierQuitterMenuItemClick},
        {QStringLiteral("Calculatrice1"), &TAccueil::Calculatrice1Click},
        {QStringLiteral("Configurationdelimpression1"), &TAccueil::Configurationdelimpression1Click},
        {QStringLiteral("Aide2"), &TAccueil::Aide2Click},
        {QStringLiteral("Apropos2"), &TAccueil::Apropos2Click},
    };
    // Submenus are recorded under their names as they are made, and later nodes look up their
    // parent here. The table must therefore list a submenu before its contents; a separator or
    // plain item whose parent is not found would go through a null pointer.
    QHash<QString, QMenu*> menus;
    for (const TMenuNode& n : MainMenuTree()) {
        QMenu* parent = menus.value(n.Parent);
        QAction* action = nullptr;
        if (n.Separator) {
            action = parent->addSeparator();
        } else if (n.Submenu) {
            // A submenu without a known parent is a top-level one and goes on the menu bar.
            QMenu* m = parent ? parent->addMenu(n.Caption) : MainMenu1->addMenu(n.Caption);
            m->setObjectName(n.Name);
            menus.insert(n.Name, m);
            action = m->menuAction();
        } else {
            action = parent->addAction(n.Caption);
            if (n.HasHandler) {
                // The handler is chosen by the item's name. An item without the HasHandler mark is
                // added but connected to nothing.
                const auto own = ownHandlers.constFind(n.Name);
                if (own != ownHandlers.constEnd())
                    connect(action, &QAction::triggered, this, *own);
                else
                    connect(action, &QAction::triggered, this, [this, name = n.Name] { OuvrirMenu(name); });
            }
        }
        action->setObjectName(n.Name);
        action->setVisible(n.DesignVisible);
        // Submenus are stored here too, through their menu action, so a whole submenu can be
        // hidden by name like a single item.
        menuItems_.insert(n.Name, action);
    }
    // These members are shortcuts into the tables just filled; a name that the menu table lacks
    // gives a null pointer.
    FichierMenuItem = menus.value(QStringLiteral("FichierMenuItem"));
    Outils1 = menus.value(QStringLiteral("Outils1"));
    N2 = menus.value(QStringLiteral("N2"));
    FichierDeconnexionMenuItem = MenuItem(QStringLiteral("FichierDeconnexionMenuItem"));
    FichierQuitterMenuItem = MenuItem(QStringLiteral("FichierQuitterMenuItem"));
    Calculatrice1 = MenuItem(QStringLiteral("Calculatrice1"));
    Configurationdelimpression1 = MenuItem(QStringLiteral("Configurationdelimpression1"));
    Aide2 = MenuItem(QStringLiteral("Aide2"));
    Apropos2 = MenuItem(QStringLiteral("Apropos2"));
}

void TAccueil::BuildShortcutButtons()
{
    for (const TShortcutButton& b : ShortcutButtons()) {
        // The name must be that of a button made in the constructor, because the result is used
        // without a test.
        auto* button = centralWidget()->findChild<QPushButton*>(b.Name);
        button->setText(b.Caption);
        button->setToolTip(b.Hint);
        // The picture is read from the current folder when the file is there.
        if (QFile::exists(b.Picture)) {
            const QPixmap picture(b.Picture);
            // A file that exists but is not a readable image gives a null pixmap, and the button
            // then keeps its caption alone.
            if (!picture.isNull()) {
                button->setIcon(QIcon(picture));
                button->setIconSize(picture.size());
            }
        }
        // A click goes through OuvrirMenu with the name of the menu item, so the button gets the
        // same preparation and the same messages as the menu.
        connect(button, &QPushButton::clicked, this, [this, item = b.Item] { OuvrirMenu(item); });
    }
}

QAction* TAccueil::MenuItem(const QString& name) const
{
    return menuItems_.value(name);
}

bool TAccueil::MenuItemAccessible(const QString& name) const
{
    // Climbs from the item to its top menu, and one hidden step is enough to refuse: an item that
    // is visible itself cannot be reached inside a hidden submenu.
    for (const TMenuNode* n = MainMenuNode(name); n; n = MainMenuNode(n->Parent)) {
        const QAction* a = MenuItem(n->Name);
        if (!a || !a->isVisible()) return false;
    }
    // For an unknown name the loop does not run at all, and this test makes the answer false
    // instead of true.
    return MainMenuNode(name) != nullptr;
}

void TAccueil::MettreEnFormeMenu()
{
    const QHash<QString, bool> visible = ShapeMainMenu(Session());
    // A key may name a menu item or a shortcut button, the menu being tried first; a name that is
    // neither is passed over. Items not among the keys keep the visibility they have.
    for (auto it = visible.constBegin(); it != visible.constEnd(); ++it) {
        if (QAction* a = MenuItem(it.key())) a->setVisible(it.value());
        else if (auto* b = centralWidget()->findChild<QPushButton*>(it.key())) b->setVisible(it.value());
    }
}

TMenuContext TAccueil::MenuContext() const
{
    TMenuContext context;
    context.Owner = const_cast<TAccueil*>(this);
    // The callback keeps a pointer to this window and reads the visibility when it is asked, so
    // the context must not outlive the window.
    context.ItemVisible = [this](const QString& item) {
        if (const QAction* a = MenuItem(item)) return a->isVisible();
        // A shortcut button of the left band.
        const auto* b = centralWidget()->findChild<QPushButton*>(item);
        // isHidden is used rather than isVisible because a button also counts as not visible while
        // its window is hidden; what matters here is whether the button itself was hidden.
        return b && !b->isHidden();
    };
    context.Photo = Photo->Picture();
    context.Logo = ImageLogo->Picture();
    return context;
}

void TAccueil::OuvrirMenu(const QString& item)
{
    // Exceptions stop here and become a message, because Qt does not support letting them pass out
    // of a slot.
    try {
        TMenuContext context = MenuContext();
        // A false result ends the opening without any message from here. The context is passed on
        // to the registry only after this step.
        if (!PreparerOuvertureMenu(item, context)) return;
        // A false result from the registry leads to the message that the feature is not available;
        // a true one ends the method after the banner has been refreshed if need be.
        if (MenuRegistry::Open(item, context)) {
            // The school form and the parameter list may have changed the school's names, mottos
            // or logo: the banner shows them at once.
            static const QStringList identite{QStringLiteral("ParametresGlobauxMenuItem"), QStringLiteral("Modifierlesparamtres1"),
                                              QStringLiteral("ParamtresCentraliss1")};
            if (identite.contains(item) && !Session().Annee.isEmpty()) AfficherEtablissement(this, Session().Annee);
            return;
        }
        MessageDlg(QStringLiteral("La fonctionnalité « ") + MenuItemPath(item)
                       + QStringLiteral(" » n'est pas encore disponible dans cette version."),
                   TMsgDlgType::mtInformation, mbOK);
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

// ---------------------------------------------------------------------------------------------
// Logout, quit, close

void TAccueil::FichierDeconnexionMenuItemClick()
{
    if (MessageDlg(QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter?"), TMsgDlgType::mtConfirmation, mbYesNo)
        != mrYes)
        return;
    // The login is copied before ClearUser runs, because the journal entry needs it.
    const QString login = Session().Login;
    TJournal::UpdateJournal(login, QStringLiteral("[") + login + QStringLiteral("] - Duruzi - Déconnexion"),
                            QStringLiteral("Déconnexion"), kDomaineAdministration);
    Session().ClearUser();
    if (Password) {
        // With this flag set, FormCloseQuery lets the window close without a question and
        // FormClose does not end the program.
        Password->Deconnexion = true;
        Password->Edit2->clear();
    }
    // The window is hidden and not closed, so closeEvent does not run and the program goes on with
    // the login form.
    hide();
    if (Password) {
        Password->show();
        Password->RelireAnnees();
    }
}

void TAccueil::FichierQuitterMenuItemClick()
{
    if (MessageDlg(QStringLiteral("Êtes-vous sûr de vouloir fermer TALVEN Duruzi ?"), TMsgDlgType::mtConfirmation, mbYesNo)
        == mrYes)
        Quit();
}

void TAccueil::Quit()
{
    const QString login = Session().Login;
    // The stop is written to the journal before the program is told to end.
    TJournal::UpdateJournal(login, QStringLiteral("[") + login + QStringLiteral("] - Duruzi - Arrêt de l'application"),
                            QStringLiteral("Arrêt"), kDomaineAdministration);
    ApplicationTerminate();
}

bool TAccueil::FormCloseQuery()
{
    // A logout has already been confirmed, so closing during one asks nothing more.
    if (Password && Password->Deconnexion) return true;
    return MessageDlg(QStringLiteral("Êtes-vous sûr de vouloir fermer TALVEN Duruzi ?"), TMsgDlgType::mtConfirmation,
                      mbYesNo)
           == mrYes;
}

void TAccueil::FormClose()
{
    // The rights are dropped in both cases; ending the program is kept for a close that is not
    // part of a logout.
    Session().Droits.clear();
    if (!(Password && Password->Deconnexion)) Quit();
}

void TAccueil::closeEvent(QCloseEvent* event)
{
    // The question comes first: ignoring the event leaves the window open with its session
    // untouched, whereas FormClose clears the rights and may stop the program.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Help, calculator, print set-up, about

void TAccueil::Aide2Click()
{
    // The manual the build makes and installs beside the program.
    const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Duruzi manual.pdf"));
    if (!QFile::exists(manual)) {
        MessageDlg(QStringLiteral("Le fichier d'aide  \"Duruzi manual.pdf\" est introuvable."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Without a program for PDF files the desktop opens nothing, often without a word: say so, and
    // where the manual is, so that it can be opened elsewhere or once a reader is installed.
    if (!ProgrammePourDocument(manual) || !OpenDocument(manual))
        MessageDlg(QStringLiteral("Le manuel ne peut pas être ouvert : aucun programme pour ouvrir les fichiers PDF "
                                  "n'a été trouvé sur ce poste.\r\nInstallez un lecteur de PDF, ou ouvrez le "
                                  "manuel depuis un autre poste. Son fichier est :\r\n")
                       + QDir::toNativeSeparators(manual),
                   TMsgDlgType::mtError, mbOK);
}

void TAccueil::Calculatrice1Click()
{
    // The desktop's calculator, the first one installed; without one, the user is told what was
    // looked for, so that one of them can be installed.
    const QStringList programmes{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                                 QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    // Two results come back: an empty name means that none of the programs was found, while a name
    // with demarre still false means that one was found but did not start. Each has its own
    // message.
    bool demarre = false;
    const QString trouve = LancerPremierProgramme(programmes, demarre);
    if (trouve.isEmpty())
        MessageDlg(QStringLiteral("Aucune calculatrice n'est installée sur ce poste. Programmes cherchés : ")
                       + programmes.join(QStringLiteral(", "))
                       + QStringLiteral(".\r\nInstallez l'un d'eux pour utiliser Outils > Calculatrice."),
                   TMsgDlgType::mtWarning, mbOK);
    else if (!demarre)
        MessageDlg(QStringLiteral("La calculatrice « %1 » n'a pas pu démarrer.").arg(QDir::toNativeSeparators(trouve)),
                   TMsgDlgType::mtWarning, mbOK);
}

void TAccueil::Configurationdelimpression1Click()
{
    QPrinter printer;
    QPrintDialog PrintDialog1(&printer, this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    ShowModal(&PrintDialog1);
}

void TAccueil::Apropos2Click()
{
    // The box frees itself when closed (the modal loop deletes it then); one left open is freed here.
    QPointer<TAPropos> box = new TAPropos(this);
    // The picture and version are set before ShowModal, which returns only when the user is done
    // with the box.
    box->Image1->SetPicture(ImageLogoModule->Picture());
    box->LabelVersion->setText(QStringLiteral("Version 2019.0.15"));
    ShowModal(box);
    if (box) box->deleteLater();
}

// ---------------------------------------------------------------------------------------------
// Date and amounts in words

QString TAccueil::AfficheDate()
{
    return AfficheDate(QDate::currentDate());
}

// The date must be valid: an invalid QDate has month 0, which would read before the first month.
// Sunday's 7 becomes 0, the first entry, and the other days keep their number. The spaces and the
// comma are part of the table entries.
QString TAccueil::AfficheDate(const QDate& date)
{
    static const char* const jours[] = {"Dimanche le, ", "Lundi le, ",    "Mardi le, ",  "Mercredi le, ",
                                        "Jeudi le, ",    "Vendredi le, ", "Samedi le, "};
    static const char* const mois[] = {" Janvier ", " Février ",  " Mars ",    " Avril ",    " Mai ",      " Juin ",
                                       " Juillet ", " Août ",     " Septembre ", " Octobre ", " Novembre ", " Décembre "};
    // Qt numbers the days from Monday = 1 to Sunday = 7.
    return QString::fromUtf8(jours[date.dayOfWeek() % 7]) + QString::number(date.day())
           + QString::fromUtf8(mois[date.month() - 1]) + QString::number(date.year());
}

namespace {

// WordsOf reads this table up to 16, since it first splits 17, 18 and 19 into ten and a unit.
const char* const kUnits[] = {"",     "UN",   "DEUX",   "TROIS",    "QUATRE", "CINQ",  "SIX",   "SEPT",  "HUIT",
                              "NEUF", "DIX",  "ONZE",   "DOUZE",    "TREIZE", "QUATORZE", "QUINZE", "SEIZE"};
// The entries for 1 and 7 stay empty, and there is none for 9, because WordsOf turns these tens
// into the one below plus ten units.
const char* const kTens[] = {"", "", "VINGT", "TRENTE", "QUARANTE", "CINQUANTE", "SOIXANTE", "", "QUATRE-VINGT"};
const char* const kGroups[] = {"", "MILLE", "MILLION", "MILLIARD"};

// The words of a non-negative number, built from the right by groups of three digits. The group
// of the milliards takes every digit left, so that numbers of any size are written.
QString WordsOf(quint64 n)
{
    // Each word brings its own leading space, so pieces can be put in front of one another without
    // a separator. Zero gives an empty string, which is why IntToLetters deals with it beforehand.
    QString result;
    int k = 0;
    for (;;) {
        const int group = int(n % 1000);
        int t = (group / 10) % 10;
        int u = group % 10;
        const int h = group / 100;

        // French counts the 70s and 90s on from 60 and 80, and has single words up to 16. So 75
        // becomes 6 tens and 15, SOIXANTE QUINZE; 91 becomes 8 tens and 11; 14 becomes no tens and
        // 14.
        if (t == 1 || t == 7 || t == 9) {
            t -= 1;
            u += 10;
        }
        QString part;
        if (t >= 2) {
            part = QLatin1Char(' ') + QLatin1String(kTens[t]);
            // The "et" comes before UN and ONZE up to the seventies, as in VINGT et UN or SOIXANTE
            // et ONZE, but not after QUATRE-VINGT: 81 and 91 go without.
            if (t < 8 && (u == 1 || u == 11)) part += QStringLiteral(" et");
        }
        // What is left above 16 is 17 to 19: 17 is written DIX SEPT, and 97 QUATRE-VINGT DIX SEPT.
        if (u > 16) {
            part += QStringLiteral(" DIX");
            u -= 10;
        }
        if (u > 0) part += QLatin1Char(' ') + QLatin1String(kUnits[u]);
        // An empty result means that nothing has been written to the right, so 80 takes the plural
        // S and 83 does not. In 80 000 the word MILLE is already there, which gives QUATRE-VINGT
        // MILLE. The S goes in first, because the text grows leftwards.
        if (result.isEmpty() && t == 8 && u == 0) result = QStringLiteral("S");
        result.prepend(part);

        if (h > 0) {
            QString hundreds = QStringLiteral(" CENT");
            // A single hundred is CENT alone, without UN before it.
            if (h > 1) hundreds.prepend(QLatin1Char(' ') + QLatin1String(kUnits[h]));
            // Same rule as for 80: 200 gives DEUX CENTS, 203 gives DEUX CENT TROIS.
            if (result.isEmpty() && h > 1) result = QStringLiteral("S");
            result.prepend(hundreds);
        }

        n /= 1000;
        if (n == 0) break;
        ++k;
        // At this point n holds the whole count of milliards and is not zero, since zero left the
        // loop above.
        if (k == 3) {
            if (n > 1) result.prepend(QStringLiteral("S"));
            result.prepend(QLatin1Char(' ') + QLatin1String(kGroups[3]));
            // A count of a thousand or more is written by a further call: 2000 milliards become
            // DEUX MILLE followed by MILLIARDS. Otherwise the next turn finishes the number, so k
            // does not go beyond the end of kGroups.
            if (n >= 1000) return WordsOf(n) + result;
            // Below a thousand milliards the last group is written like any other.
        } else {
            const quint64 g = n % 1000;
            // MILLE takes no S, hence the test on k: 2000 is DEUX MILLE but 2 000 000 is DEUX
            // MILLIONS.
            if (g > 1 && k > 1) result.prepend(QStringLiteral("S"));
            // An empty group leaves its name out: 1 000 005 gives UN MILLION CINQ, without MILLE.
            if (g > 0) result.prepend(QLatin1Char(' ') + QLatin1String(kGroups[k]));
            if (g == 1 && k == 1) n -= 1;  // "MILLE", not "UN MILLE"
        }
    }
    return result;
}

} // namespace

QString TAccueil::IntToLetters(qint64 N)
{
    if (N == 0) return QStringLiteral(" Zéro");
    // The lowest qint64 has no positive counterpart in its own type, so the sign is removed in
    // unsigned arithmetic, where the subtraction is well defined.
    const quint64 magnitude = N < 0 ? quint64(0) - quint64(N) : quint64(N);
    const QString words = WordsOf(magnitude);
    // The words begin with a space, so "Moins" needs none: -5 gives "Moins CINQ".
    return N < 0 ? QStringLiteral("Moins") + words : words;
}

void TAccueil::SeparateIntDec(long double Value, qint64& IntPart, qint64& DecPart)
{
    IntPart = 0;
    DecPart = 0;
    // Infinity and NaN leave both parts at zero.
    if (!std::isfinite(double(Value))) return;
    // The value as the workstation writes it: fifteen significant digits, never in exponent form
    // (an exponent would be read as decimals).
    const long double magnitude = std::fabs(Value);
    // From sixteen digits before the point, fifteen significant digits leave no room for decimals.
    // The bound of 9.2e18 lies just inside the range of qint64, so the conversion cannot overflow.
    if (magnitude >= 1e15L) {
        constexpr long double limit = 9.2e18L;
        IntPart = qint64(std::clamp(Value, -limit, limit));
        return;
    }
    // Counts the digits before the point: 1234.5 has a logarithm of about 3.09, hence 4. Values
    // below 1 count as one digit, which also avoids the logarithm of zero.
    const int intDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(double(magnitude)))) + 1;
    // The decimals are what remains of the fifteen digits: 11 for 1234.5. Rounding there removes
    // binary noise, so that 0.1 + 0.2 reads 0.3 once the zeros are stripped.
    QString text = QString::number(double(Value), 'f', std::max(0, 15 - intDigits));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    const QString sep = QStringLiteral(".");
    const int at = int(text.indexOf(sep));
    if (at < 0) {
        IntPart = qint64(Value);
        return;
    }
    bool ok = false;
    IntPart = text.left(at).toLongLong(&ok);
    if (!ok) IntPart = 0;
    // Further decimals are cut and not rounded: 12.345 gives 34. A single decimal is a tenth and
    // gets a zero, so 12.5 gives 50 and not 5.
    QString dec = text.mid(at + 1, 2);
    if (dec.size() == 1) dec += QLatin1Char('0');
    DecPart = dec.toLongLong(&ok);
    if (!ok) DecPart = 0;
}

QString TAccueil::NumericToLetters(long double Value)
{
    qint64 intPart = 0;
    qint64 decPart = 0;
    // The sign travels with the whole part alone: -0.5 comes back as 0 and 50, hence the separate
    // test for "Moins" further down.
    SeparateIntDec(Value, intPart, decPart);
    QString result = IntToLetters(intPart);
    // A negative amount above -1 keeps its sign.
    if (Value < 0 && intPart == 0 && decPart > 0) result.prepend(QStringLiteral("Moins"));
    // Zero and one take the singular, as French does.
    result += intPart > 1 ? QStringLiteral(" Francs CFA") : QStringLiteral(" Franc CFA");
    // A whole amount says nothing of centimes: 1250 ends at "Francs CFA", while 1250.5 goes on
    // with CINQUANTE and "Centimes".
    if (decPart > 0)
        result += QStringLiteral(" et ") + IntToLetters(decPart)
                  + (decPart > 1 ? QStringLiteral(" Centimes") : QStringLiteral(" Centime"));
    return result;
}
