#include "Dialogs.h"
#include "DialogTestFiltres.h"
#include "PlaceGardee.h"
#include "QuestionFermeture.h"

#include "Database.h"
#include "System.h"

#include <QAbstractItemView>
#include <QMutex>
#include <QtDebug>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

struct TestState {
    bool enabled = false;
    std::deque<TModalResult> answers;
    std::deque<std::function<void()>> whileUp;  // of each answer: what happens while its box is up
    std::deque<QString> paths;
    std::vector<DialogTest::Message> messages;
    std::vector<std::pair<QString, TModalResult>> defauts;  // of each box: its text, its default button
    std::map<QString, DialogTest::FormHandler> handlers;
    QStringList formsShown;
    QStringList pathCaptions;
    QStringList pathFilters;
    std::vector<DialogTest::Progress> progressions;
    int cancelAfter = -1;
};

TestState& State()
{
    static TestState s;
    return s;
}

// The windows refused inside a transaction, recorded from any thread.
QMutex refusMutex;
QStringList& Refus()
{
    static QStringList r;
    return r;
}

// Nothing waits for the user while the calling thread holds an open transaction.
void RefuserEnTransaction(const QString& fenetre)
{
    if (!TSQLConnection::TransactionOuverteSurCeFil()) return;
    qWarning().noquote() << "Fenêtre refusée pendant une transaction :" << fenetre;
    if (State().enabled) {
        const QMutexLocker verrou(&refusMutex);
        Refus() << fenetre;
    }
    throw EFenetreEnTransaction(MessageFenetreEnTransaction + fenetre);
}

bool ButtonsAllow(TMsgDlgButtons buttons, TModalResult r)
{
    switch (r) {
    case mrYes: return buttons & mbYes;
    case mrNo: return buttons & mbNo;
    case mrOk: return buttons & mbOK;
    case mrCancel: return buttons & mbCancel;
    case mrAbort: return buttons & mbAbort;
    case mrRetry: return buttons & mbRetry;
    case mrIgnore: return buttons & mbIgnore;
    case mrYesToAll: return buttons & mbYesToAll;
    case mrNoToAll: return buttons & mbNoToAll;
    default: return false;
    }
}

QString Caption(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Avertissement");
    case TMsgDlgType::mtError: return QStringLiteral("Erreur");
    case TMsgDlgType::mtInformation: return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Confirmation");
    default: return QApplication::applicationName();
    }
}

struct TBoutonBoite {
    TMsgDlgBtn bit;
    TModalResult result;
    const char* caption;
    QMessageBox::ButtonRole role;
};
const TBoutonBoite kBoutons[] = {
    {mbYes, mrYes, "&Oui", QMessageBox::YesRole},      {mbYesToAll, mrYesToAll, "Oui pour &tous", QMessageBox::YesRole},
    {mbNo, mrNo, "&Non", QMessageBox::NoRole},         {mbNoToAll, mrNoToAll, "Non pour tou&s", QMessageBox::NoRole},
    {mbOK, mrOk, "OK", QMessageBox::AcceptRole},       {mbCancel, mrCancel, "Annuler", QMessageBox::RejectRole},
    {mbAbort, mrAbort, "&Abandonner", QMessageBox::RejectRole},
    {mbRetry, mrRetry, "&Réessayer", QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, "&Ignorer", QMessageBox::AcceptRole},
};

// Gives a box, a picker or a progress window the owner window that asked for it: it opens over
// that window, and stays on top as it does.
void Attacher(QWidget* fenetre, QWidget* proprietaire)
{
    if (!proprietaire) return;
    if (proprietaire->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) fenetre->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    fenetre->setWindowModality(Qt::ApplicationModal);
}

// The box of a message, owned by the window that asked for it; results receives its buttons.
void PreparerBoite(QMessageBox& box, const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgButtons defaut,
                   std::map<QAbstractButton*, TModalResult>& results)
{
    box.setWindowTitle(Caption(type));
    // Line breaks written the Windows way, or as a lone carriage return, break the line.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    default: break;
    }
    for (const TBoutonBoite& b : kBoutons) {
        if (!(buttons & b.bit)) continue;
        QPushButton* bouton = box.addButton(QString::fromUtf8(b.caption), b.role);
        results[bouton] = b.result;
        if (defaut & b.bit) box.setDefaultButton(bouton);
    }
    if (results.empty()) results[box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole)] = mrOk;
    Attacher(&box, box.parentWidget());
}

// A box (or a modal form) shown while a cell editor of a grid (a table, a list) is open, from the
// editor's own key or text handler as a rule, takes the focus from it: the grid then commits and
// closes the editor and deletes it inside the box's event loop, under the handler still running
// on it, and the program dies when the handler goes on. The editor may also take the focus only
// as the box comes up (its window was not yet active). While the box is up, no cell editor of the
// window under it hears of a focus-out, and the focus returns to the editor when the box closes.
class TGardeEditeurGrille : public QObject {
public:
    explicit TGardeEditeurGrille(QWidget* dessous) : dessous_(dessous ? dessous->window() : nullptr)
    {
        if (dessous_) QCoreApplication::instance()->installEventFilter(this);
    }
    ~TGardeEditeurGrille() override
    {
        if (dessous_) QCoreApplication::instance()->removeEventFilter(this);
    }
    TGardeEditeurGrille(const TGardeEditeurGrille&) = delete;
    TGardeEditeurGrille& operator=(const TGardeEditeurGrille&) = delete;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::FocusOut || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        return w->window() == dessous_ && EditeurDeCellule(w);
    }

private:
    // A widget inside the editor of a grid's cell: an ancestor sits on the viewport of an item view.
    static bool EditeurDeCellule(QWidget* w)
    {
        for (; w && !w->isWindow(); w = w->parentWidget()) {
            QWidget* parent = w->parentWidget();
            auto* vue = parent ? qobject_cast<QAbstractItemView*>(parent->parentWidget()) : nullptr;
            if (vue && parent == vue->viewport()) return true;
        }
        return false;
    }

    QPointer<QWidget> dessous_;
};

// The last key pressed in the program before a box opens: its stamp, on the window system's clock,
// and when the program took it, on its own. The box's showing is then read on the window system's
// clock too, and the keys that reach it compared with it.
QElapsedTimer& HorlogeDuProgramme()
{
    static QElapsedTimer h;
    if (!h.isValid()) h.start();
    return h;
}

struct TToucheDatee {
    quint64 Estampille = 0;  // 0: none, or a key the window system did not stamp
    qint64 Prise = -1;
};

TToucheDatee& DerniereTouche()
{
    static TToucheDatee t;
    return t;
}

class TSuiviTouches : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) Dater(static_cast<QKeyEvent*>(e));
        return false;
    }

private:
    static void Dater(const QKeyEvent* k)
    {
        if (k->timestamp() == 0) return;
        DerniereTouche() = {k->timestamp(), HorlogeDuProgramme().elapsed()};
    }
};

void SuivreTouches()
{
    HorlogeDuProgramme();
    QCoreApplication::instance()->installEventFilter(new TSuiviTouches(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(SuivreTouches)

namespace {

// The time a user takes at least to see a box and answer it.
constexpr qint64 DelaiDeLecture = 500;

// A box is answered by the keys typed once it is seen, never by those typed before it showed: a user
// who types on (the next digits, Enter) while a key of his brings a refusal would else close it
// unread. While the box is up, a key that reaches it stamped before it showed, or less than a
// reading time after, goes no further; so does any key before it shows. A key the window system did
// not stamp (a program's own) is taken.
class TClavierDevance : public QObject {
public:
    explicit TClavierDevance(QWidget* boite) : boite_(boite), reference_(DerniereTouche())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TClavierDevance() override { QCoreApplication::instance()->removeEventFilter(this); }
    TClavierDevance(const TClavierDevance&) = delete;
    TClavierDevance& operator=(const TClavierDevance&) = delete;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == boite_ && e->type() == QEvent::Show && montree_ < 0) montree_ = HorlogeDuProgramme().elapsed();
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::ShortcutOverride) return false;
        if (!o->isWidgetType() || static_cast<QWidget*>(o)->window() != boite_) return false;
        return Devance(static_cast<QKeyEvent*>(e));
    }

private:
    bool Devance(const QKeyEvent* k) const
    {
        if (montree_ < 0) return true;
        if (k->timestamp() == 0) return false;
        // No key stamped before the box: a key is judged by when it reached the program, which is
        // no earlier than when it was typed.
        if (reference_.Estampille == 0) return HorlogeDuProgramme().elapsed() < montree_ + DelaiDeLecture;
        // How long after the last key before the box each came, on the clocks of each.
        const qint64 apresTouche = qint32(quint32(k->timestamp()) - quint32(reference_.Estampille));
        const qint64 montreeApres = montree_ - reference_.Prise;
        return apresTouche < montreeApres + DelaiDeLecture;
    }

    QPointer<QWidget> boite_;
    TToucheDatee reference_;
    qint64 montree_ = -1;
};

// The message shown (or recorded in test mode), on the main thread.
TModalResult AfficherMessage(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgButtons defaut)
{
    TestState& s = State();
    if (s.enabled) {
        DialogTest::Message m{text, type, buttons, mrNone, true};
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            // The box is built as it would show, and what decides its place is recorded.
            QMessageBox box(FenetreProprietaire());
            std::map<QAbstractButton*, TModalResult> results;
            PreparerBoite(box, text, type, buttons, defaut, results);
            m.owner = box.parentWidget();
            m.onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            m.modality = box.windowModality();
            const auto d = results.find(box.defaultButton());
            s.defauts.push_back({text, d != results.end() ? d->second : mrNone});
        }
        if (!s.answers.empty() && ButtonsAllow(buttons, s.answers.front())) {
            m.answer = s.answers.front();
            s.answers.pop_front();
            const std::function<void()> pendant = std::move(s.whileUp.front());
            s.whileUp.pop_front();
            if (pendant) pendant();
        } else if (buttons == mbOK) {
            m.answer = mrOk;
        } else {
            m.expected = false;
            m.answer = (buttons & mbCancel) ? mrCancel : ((buttons & mbNo) ? mrNo : mrOk);
        }
        s.messages.push_back(m);
        return m.answer;
    }
    QMessageBox box(FenetreProprietaire());
    TGardeEditeurGrille garde(box.parentWidget());
    const TClavierDevance clavier(&box);
    std::map<QAbstractButton*, TModalResult> results;
    PreparerBoite(box, text, type, buttons, defaut, results);
    // Raised and given the keyboard once shown, over its owner.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    box.exec();
    auto it = results.find(box.clickedButton());
    if (it != results.end()) return it->second;
    return (buttons & mbCancel) ? mrCancel : ((buttons & mbNo) ? mrNo : mrOk);
}

} // namespace

const QString MessageFenetreEnTransaction = QStringLiteral(
    "Une fenêtre a été demandée pendant un enregistrement en cours : elle n'a pas été ouverte, pour ne pas bloquer les "
    "autres postes, et l'enregistrement est annulé.\r\nFenêtre demandée : ");

QWidget* FenetreProprietaire()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    // No window has the keyboard (a frameless window the desktop did not activate): the visible
    // one on top, a window that stays on top before the others, a form before the main window.
    QWidget* choisie = nullptr;
    int rang = -1;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) continue;
        const int r = (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? 2 : 0) + (w->isModal() ? 1 : 0)
                      + (qobject_cast<QDialog*>(w) ? 1 : 0);
        if (r >= rang) {
            choisie = w;
            rang = r;
        }
    }
    return choisie;
}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return MessageDlgDefaut(text, type, buttons, 0);
}

TModalResult MessageDlgDefaut(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgButtons defaut)
{
    RefuserEnTransaction(text);
    // A worker thread's message is shown (or recorded) by the main thread, the worker waiting.
    TModalResult r = mrNone;
    RunOnMainThread([&] { r = AfficherMessage(text, type, buttons, defaut); });
    return r;
}

void ShowMessage(const QString& text)
{
    MessageDlg(text, TMsgDlgType::mtCustom, mbOK);
}

namespace {

// The frame a window gets around it: its own once known, else that of the window it opens over
// (before a window shows, some desktops have not yet told its frame).
QMargins Cadre(const QWidget* fenetre, const QWidget* reference)
{
    QMargins m;
    if (const QWindow* w = fenetre->windowHandle()) m = w->frameMargins();
    if (m.isNull() && reference && reference->windowHandle()) m = reference->windowHandle()->frameMargins();
    return m;
}

// A rectangle moved as little as needed to lie in zone (its top-left corner first when it is larger).
QRect DansLaZone(QRect r, const QRect& zone)
{
    if (r.right() > zone.right()) r.moveRight(zone.right());
    if (r.bottom() > zone.bottom()) r.moveBottom(zone.bottom());
    if (r.left() < zone.left()) r.moveLeft(zone.left());
    if (r.top() < zone.top()) r.moveTop(zone.top());
    return r;
}

// The window a window stands on: the one given, else its parent's window.
QWidget* Reference(const QWidget* fenetre, QWidget* demandeur)
{
    if (demandeur) return demandeur;
    return fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
}

// The available area (the screen less its task bars) of the screen of the window it stands on.
QRect Zone(const QWidget* fenetre, const QWidget* reference)
{
    QScreen* ecran = reference && reference->isVisible() && reference->screen() ? reference->screen() : fenetre->screen();
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect();
}

bool Etendue(const QWidget* fenetre)
{
    return fenetre->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

// At most as large as the area (less its frame), a smaller least size if need be.
void Reduire(QWidget* fenetre, const QRect& zone, const QMargins& cadre)
{
    const QSize place(zone.width() - cadre.left() - cadre.right(), zone.height() - cadre.top() - cadre.bottom());
    const QSize taille = fenetre->size();
    if (taille.width() <= place.width() && taille.height() <= place.height()) return;
    const QSize reduite = taille.boundedTo(place);
    fenetre->setMinimumSize(fenetre->minimumSize().boundedTo(reduite));
    fenetre->resize(reduite);
}

// Centred on the window it stands on (none: on the area), whole inside the area, at its size and at
// the larger size it takes at times. Taille is the size it is centred with: its own, or the size it
// had when it opened, so that a window placed again keeps the place it opened at.
void Centrer(QWidget* fenetre, QWidget* demandeur, QSize taille = QSize())
{
    const QWidget* reference = Reference(fenetre, demandeur);
    const QRect zone = Zone(fenetre, reference);
    if (zone.isEmpty() || Etendue(fenetre)) return;
    const QMargins cadre = Cadre(fenetre, reference);
    Reduire(fenetre, zone, cadre);
    const QSize place = zone.size().shrunkBy(cadre);
    if (!taille.isValid()) taille = fenetre->size();
    QRect r(QPoint(0, 0), taille.boundedTo(place).grownBy(cadre));
    r.moveCenter(reference && reference->isVisible() ? reference->frameGeometry().center() : zone.center());
    const QRect garde(r.topLeft(), TailleAGarder(fenetre).boundedTo(place).grownBy(cadre));
    fenetre->move(DansLaZone(garde, zone).topLeft());
}

// Where it stands, moved (and made smaller) only as far as needed to stand whole inside the area.
void Recadrer(QWidget* fenetre, QWidget* demandeur)
{
    const QWidget* reference = Reference(fenetre, demandeur);
    const QRect zone = Zone(fenetre, reference);
    if (zone.isEmpty() || Etendue(fenetre) || zone.contains(fenetre->frameGeometry())) return;
    Reduire(fenetre, zone, Cadre(fenetre, reference));
    fenetre->move(DansLaZone(fenetre->frameGeometry(), zone).topLeft());
}

// The frame the window system has put around a window so far: none before it has framed it (a
// window not yet created, or just shown on a desktop that frames it later).
QMargins CadreConnu(const QWidget* fenetre)
{
    const QWindow* w = fenetre ? fenetre->windowHandle() : nullptr;
    return w ? w->frameMargins() : QMargins();
}

// Places a window and keeps it placed, see OuvrirAuDessus and PlacerFenetrePrincipale. It belongs
// to the window.
//
// A window is placed with the frame known at that time, none before the window system has framed
// it. When its own frame, or that of the window it opened over, becomes known later (or changes),
// the window is placed again, as long as the user has not moved or resized it himself: a move or a
// resize made by the window system, with the same frame, that is not the echo of a place the
// program gave, is the user's.
class TPlaceurFenetre : public QObject {
public:
    static constexpr const char* Nom = "duruzi_placeur_fenetre";

    // Centree: centred over the window that asked for it at its next showing; otherwise kept where
    // it stands, whole on the screen, at every showing.
    TPlaceurFenetre(QWidget* fenetre, bool centree) : QObject(fenetre), fenetre_(fenetre), centree_(centree)
    {
        setObjectName(QLatin1String(Nom));
        fenetre->installEventFilter(this);
    }

    static TPlaceurFenetre* De(const QWidget* fenetre)
    {
        return fenetre ? static_cast<TPlaceurFenetre*>(fenetre->findChild<QObject*>(QLatin1String(Nom), Qt::FindDirectChildrenOnly))
                       : nullptr;
    }

    // The window that asked this time; the window is placed again at its next showing.
    void Demandeur(QWidget* demandeur)
    {
        if (demandeur_) demandeur_->removeEventFilter(this);
        demandeur_ = demandeur;
        if (demandeur) demandeur->installEventFilter(this);
        aPlacer_ = true;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == fenetre_) {
            switch (e->type()) {
            case QEvent::Show:
                if (!e->spontaneous()) Montree();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (!e->spontaneous()) Posee(fenetre_->geometry());
                else if (fenetre_->isVisible()) Deplacee();
                break;
            case QEvent::WindowActivate:
                AVerifier();
                break;
            default:
                break;
            }
        } else if (o == surface_ && e->type() == QEvent::Expose) {
            AVerifier();
        } else if (o == demandeur_) {
            if (e->type() == QEvent::Hide && !e->spontaneous()) Remettre();
            else if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) AVerifier();
        }
        return false;
    }

private:
    void Montree()
    {
        Proprietaire();
        Surveiller();
        if (!centree_ || aPlacer_) {
            aPlacer_ = false;
            parUtilisateur_ = false;
            Placer(true);
        }
        if (!centree_) return;
        // Once shown (and its frame known): inside the screen, on top, with the keyboard.
        QTimer::singleShot(0, fenetre_, [f = fenetre_, this] {
            if (!f->isVisible()) return;
            Verifier();
            Recadrer(f, demandeur_);
            f->raise();
            f->activateWindow();
        });
    }

    // Ouverture: placed at its showing, with the size it opens with; otherwise placed again, at the
    // place it took then, whatever size the program has given it since.
    void Placer(bool Ouverture = false)
    {
        if (Ouverture) tailleOuverture_ = fenetre_->size();
        if (centree_) Centrer(fenetre_, demandeur_, tailleOuverture_);
        else Recadrer(fenetre_, nullptr);
        Noter();
    }

    // The frames it was placed with.
    void Noter()
    {
        cadre_ = CadreConnu(fenetre_);
        cadreDessous_ = CadreDessous();
        Posee(fenetre_->geometry());
    }

    QMargins CadreDessous() const { return centree_ ? CadreConnu(demandeur_) : QMargins(); }

    // A place the program gave it: the window system answers with it.
    void Posee(const QRect& g)
    {
        if (!posees_.isEmpty() && posees_.last() == g) return;
        posees_.append(g);
        if (posees_.size() > 64) posees_.removeFirst();
    }

    // The window system moved or resized it: its frame came, it confirms a place given, or the
    // user moved it.
    void Deplacee()
    {
        if (CadreConnu(fenetre_) != cadre_) return AVerifier();
        const qsizetype i = posees_.indexOf(fenetre_->geometry());
        if (i >= 0) posees_.remove(0, i);
        else parUtilisateur_ = true;
    }

    // Placed again, once the events of the moment have run, when a frame came since it was placed.
    void AVerifier()
    {
        if (enAttente_) return;
        enAttente_ = true;
        QMetaObject::invokeMethod(this, [this] { Verifier(); }, Qt::QueuedConnection);
    }

    void Verifier()
    {
        enAttente_ = false;
        if (!fenetre_->isVisible() || parUtilisateur_ || Etendue(fenetre_)) return;
        // The window under it is placed again first (a few rounds at most: two windows could each
        // stand over the other).
        if (const TPlaceurFenetre* dessous = centree_ ? De(demandeur_) : nullptr; dessous && dessous->enAttente_ && tours_ < 4) {
            ++tours_;
            return AVerifier();
        }
        tours_ = 0;
        if (CadreConnu(fenetre_) == cadre_ && CadreDessous() == cadreDessous_) return;
        Placer();
    }

    // Its exposures tell that the window system shows it, framed.
    void Surveiller()
    {
        QWindow* w = fenetre_->windowHandle();
        if (w == surface_) return;
        if (surface_) surface_->removeEventFilter(this);
        surface_ = w;
        if (w) w->installEventFilter(this);
    }

    // A window that has a parent of its own has the asking window as owner all the same.
    void Proprietaire()
    {
        if (!demandeur_ || !fenetre_->windowHandle() || !demandeur_->windowHandle()) return;
        if (fenetre_->parentWidget() && fenetre_->parentWidget()->window() == demandeur_) return;
        fenetre_->windowHandle()->setTransientParent(demandeur_->windowHandle());
    }

    // The window that asked closes while this one stays open (it does not block its owner): it
    // passes to the owner of that window, where it stays.
    void Remettre()
    {
        if (!fenetre_->isVisible() || fenetre_->isModal() || fenetre_->parentWidget() != demandeur_) return;
        QWidget* suivant = demandeur_->parentWidget() ? demandeur_->parentWidget()->window() : nullptr;
        const QRect g = fenetre_->geometry();
        const Qt::WindowStates etat = fenetre_->windowState();
        Demandeur(suivant);
        aPlacer_ = false;
        fenetre_->setParent(suivant, fenetre_->windowFlags());
        fenetre_->setGeometry(g);
        fenetre_->setWindowState(etat);
        fenetre_->show();
        Noter();
    }

    QWidget* fenetre_;
    const bool centree_;
    QPointer<QWidget> demandeur_;
    QPointer<QWindow> surface_;
    bool aPlacer_ = true;
    bool parUtilisateur_ = false;  // moved or resized by the user since it was placed
    bool enAttente_ = false;
    int tours_ = 0;
    QMargins cadre_;               // its frame, and that of the window under it, when it was placed
    QMargins cadreDessous_;
    QList<QRect> posees_;          // the places the program gave it, the window system's answer pending
    QSize tailleOuverture_;        // its size when it was shown
};

} // namespace

void PlacerSurEcran(QWidget* fenetre)
{
    if (!fenetre || !fenetre->isWindow() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const bool affichee = fenetre->windowHandle() && fenetre->windowHandle()->isVisible();
    if (affichee) Recadrer(fenetre, nullptr);
    else Centrer(fenetre, nullptr);
}

void PlacerFenetrePrincipale(QWidget* fenetre)
{
    if (!fenetre || !fenetre->isWindow() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QRect zone = Zone(fenetre, nullptr);
    if (!zone.isEmpty() && !Etendue(fenetre)) {
        // Its frame as known now (none before it is shown): the frame that comes later places it again.
        const QSize taille = zone.size().shrunkBy(CadreConnu(fenetre));
        fenetre->setMinimumSize(fenetre->minimumSize().boundedTo(taille));
        fenetre->resize(taille);
        fenetre->move(zone.topLeft());
    }
    if (!TPlaceurFenetre::De(fenetre)) new TPlaceurFenetre(fenetre, false);
}

void OuvrirAuDessus(QWidget* fenetre, QWidget* demandeur)
{
    if (!fenetre || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (demandeur) demandeur = demandeur->window();
    // Never over itself nor over a window it holds.
    if (demandeur && (demandeur == fenetre || fenetre->isAncestorOf(demandeur))) demandeur = nullptr;
    if (demandeur && !fenetre->parentWidget()) fenetre->setParent(demandeur, fenetre->windowFlags());
    TPlaceurFenetre* placeur = TPlaceurFenetre::De(fenetre);
    if (!placeur) placeur = new TPlaceurFenetre(fenetre, true);
    placeur->Demandeur(demandeur);
}

int ShowModal(QDialog* form)
{
    if (!form) return mrCancel;
    RefuserEnTransaction(QStringLiteral("[fiche %1] %2").arg(QString::fromLatin1(form->metaObject()->className()), form->windowTitle()));
    QWidget* dessous = FenetreProprietaire();
    OuvrirAuDessus(form, dessous);
    TestState& s = State();
    if (s.enabled) {
        const QString cls = QString::fromLatin1(form->metaObject()->className());
        s.formsShown << cls;
        auto it = s.handlers.find(cls);
        if (it == s.handlers.end()) it = s.handlers.find(form->objectName());
        if (it == s.handlers.end()) {
            s.messages.push_back({QStringLiteral("[fiche %1 sans pilote de test]").arg(cls), TMsgDlgType::mtCustom,
                                  mbOK, mrCancel, false});
            return mrCancel;
        }
        return it->second(form);
    }
    TGardeEditeurGrille garde(dessous && dessous->window() != form->window() ? dessous : nullptr);
    return form->exec();
}

const QString TGardeSaisie::Question =
    QStringLiteral("Des données saisies n'ont pas été enregistrées.\r\nVoulez-vous fermer cette fenêtre sans les enregistrer ?");

TGardeSaisie::TGardeSaisie(QDialog* form, const QList<QWidget*>& champs) : QObject(form), form_(form)
{
    for (QWidget* c : champs) champs_ << c;
    enregistrees_ = Valeurs();
    form->installEventFilter(this);
}

void TGardeSaisie::Enregistre()
{
    enregistrees_ = Valeurs();
}

bool TGardeSaisie::Modifiee() const
{
    return Valeurs() != enregistrees_;
}

namespace {
// An entry field of a form: what the user types into (a line or text edit, a number or date field,
// an editable list). The line edit of an editable list or of a number field is its owner's.
bool ChampDeSaisie(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly() && !qobject_cast<const QComboBox*>(e->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(e->parentWidget());
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* n = qobject_cast<const QAbstractSpinBox*>(w)) return !n->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
}

// What a watched widget holds, as text.
QStringList Contenu(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return {e->text()};
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return {p->toPlainText()};
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return {t->toPlainText()};
    if (auto* n = qobject_cast<const QAbstractSpinBox*>(w)) return {n->text()};
    if (auto* c = qobject_cast<const QComboBox*>(w)) return {c->currentText()};
    if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        const QAbstractItemModel* m = v->model();
        if (!m) return {};
        QStringList cellules{QString::number(m->rowCount()) + QLatin1Char('x') + QString::number(m->columnCount())};
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) cellules << m->data(m->index(r, c)).toString();
        return cellules;
    }
    // A field made of several widgets (a typed date with its calendar button): its entry fields.
    QStringList parties;
    for (const QWidget* e : w->findChildren<QWidget*>())
        if (ChampDeSaisie(e)) parties << Contenu(e);
    return parties;
}
} // namespace

QList<QWidget*> TGardeSaisie::Champs() const
{
    QList<QWidget*> champs;
    if (champs_.isEmpty()) {
        for (QWidget* w : form_->findChildren<QWidget*>())
            if (ChampDeSaisie(w)) champs << w;
        return champs;
    }
    for (const QPointer<QWidget>& c : champs_)
        if (c) champs << c;
    return champs;
}

QStringList TGardeSaisie::Valeurs() const
{
    QStringList v;
    for (const QWidget* w : Champs()) v << Contenu(w);
    return v;
}

bool TGardeSaisie::Surveille(const QWidget* champ) const
{
    if (!champ) return false;
    if (champs_.isEmpty()) return form_->isAncestorOf(champ) && ChampDeSaisie(champ);
    for (const QPointer<QWidget>& c : champs_)
        if (c == champ || (c && c->isAncestorOf(champ))) return true;
    return false;
}

bool TGardeSaisie::FermetureAccordee() const
{
    return !Modifiee() || ConfirmerFermeture(Question);
}

namespace {
// Escape or a close of the form: true when it stays open (the event is eaten).
bool FermetureRefusee(QDialog* form, QEvent* event, const std::function<bool()>& accordee)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        return k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && !accordee();
    }
    if (event->type() == QEvent::Close && form->isVisible() && !accordee()) {
        event->ignore();
        return true;
    }
    return false;
}
} // namespace

bool TGardeSaisie::eventFilter(QObject* watched, QEvent* event)
{
    // The form as it shows, its fields filled by whoever opened it, holds nothing typed yet.
    if (watched == form_ && event->type() == QEvent::Show && !event->spontaneous()) enregistrees_ = Valeurs();
    if (watched == form_ && FermetureRefusee(form_, event, [this] { return FermetureAccordee(); })) return true;
    return QObject::eventFilter(watched, event);
}

bool ConfirmerFermeture(const QString& Question)
{
    return MessageDlgDefaut(Question, TMsgDlgType::mtConfirmation, mbYesNo, mbNo) == mrYes;
}

TGardeGrille::TGardeGrille(QDialog* form, std::function<bool()> modifiee) : QObject(form), form_(form), modifiee_(std::move(modifiee))
{
    form->installEventFilter(this);
}

bool TGardeGrille::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == form_ &&
        FermetureRefusee(form_, event, [this] { return !(modifiee_ && modifiee_()) || ConfirmerFermeture(TGardeSaisie::Question); }))
        return true;
    return QObject::eventFilter(watched, event);
}

namespace {
QString NextPath(const QString& caption)
{
    TestState& s = State();
    s.pathCaptions << caption;
    if (s.paths.empty()) {
        s.messages.push_back({QStringLiteral("[sélecteur de fichier sans réponse]"), TMsgDlgType::mtCustom, mbOK,
                              mrCancel, false});
        return QString();
    }
    QString p = s.paths.front();
    s.paths.pop_front();
    return p;
}
} // namespace

QString SelectDirectory(const QString& caption, const QString& startFolder)
{
    RefuserEnTransaction(QStringLiteral("[sélecteur] ") + caption);
    if (State().enabled) return NextPath(caption);
    return QFileDialog::getExistingDirectory(FenetreProprietaire(), caption, startFolder);
}

QString SelectOpenFile(const QString& caption, const QString& startFolder, const QString& filter)
{
    RefuserEnTransaction(QStringLiteral("[sélecteur] ") + caption);
    if (State().enabled) {
        State().pathFilters << filter;
        return NextPath(caption);
    }
    return QFileDialog::getOpenFileName(FenetreProprietaire(), caption, startFolder, filter);
}

QString SelectSaveFile(const QString& caption, const QString& startFolder, const QString& filter)
{
    RefuserEnTransaction(QStringLiteral("[sélecteur] ") + caption);
    if (State().enabled) {
        State().pathFilters << filter;
        return NextPath(caption);
    }
    return QFileDialog::getSaveFileName(FenetreProprietaire(), caption, startFolder, filter);
}
TProgression::TProgression(const QString& titre, int total, bool annulable) : annulable_(annulable)
{
    RefuserEnTransaction(QStringLiteral("[progression] ") + titre);
    TestState& s = State();
    if (s.enabled) {
        DialogTest::Progress p;
        p.title = titre;
        p.total = total;
        s.progressions.push_back(p);
        index_ = int(s.progressions.size()) - 1;
        if (annulable) {
            cancelAfter_ = s.cancelAfter;
            s.cancelAfter = -1;
        }
        return;
    }
    dialog_ = std::make_unique<QProgressDialog>(titre, annulable ? QStringLiteral("Annuler") : QString(), 0, qMax(total, 1),
                                                FenetreProprietaire());
    dialog_->setWindowTitle(QApplication::applicationDisplayName());
    dialog_->setWindowModality(Qt::ApplicationModal);
    Attacher(dialog_.get(), dialog_->parentWidget());
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumWidth(420);
    dialog_->setValue(0);
    QApplication::processEvents();
}

TProgression::~TProgression()
{
    TestState& s = State();
    if (index_ >= 0 && index_ < int(s.progressions.size())) s.progressions[size_t(index_)].closed = true;
    if (dialog_) dialog_->close();
}

void TProgression::Etape(int faites, int total, const QString& texte)
{
    TestState& s = State();
    if (index_ >= 0) {
        if (index_ < int(s.progressions.size())) {
            s.progressions[size_t(index_)].total = total;
            s.progressions[size_t(index_)].done.push_back(faites);
            s.progressions[size_t(index_)].texts << texte;
        }
        return;
    }
    if (!dialog_) return;
    if (!texte.isEmpty()) dialog_->setLabelText(texte);
    if (total > 0 && total != dialog_->maximum()) dialog_->setMaximum(total);
    dialog_->setValue(qMin(faites, dialog_->maximum()));
    QApplication::processEvents(annulable_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

bool TProgression::Annulee() const
{
    TestState& s = State();
    if (index_ >= 0) {
        if (cancelAfter_ < 0 || index_ >= int(s.progressions.size())) return false;
        DialogTest::Progress& p = s.progressions[size_t(index_)];
        if (int(p.done.size()) < cancelAfter_) return false;
        p.cancelled = true;
        return true;
    }
    if (!dialog_) return false;
    QApplication::processEvents();
    return dialog_->wasCanceled();
}

namespace DialogTest {

void Enable(bool on) { State().enabled = on; }
bool Enabled() { return State().enabled; }

void Reset()
{
    TestState& s = State();
    s.answers.clear();
    s.whileUp.clear();
    s.paths.clear();
    s.messages.clear();
    s.defauts.clear();
    s.handlers.clear();
    s.formsShown.clear();
    s.pathCaptions.clear();
    s.pathFilters.clear();
    s.progressions.clear();
    s.cancelAfter = -1;
    const QMutexLocker verrou(&refusMutex);
    Refus().clear();
}

void Answer(TModalResult result) { AnswerAfter(result, {}); }
void AnswerAfter(TModalResult result, std::function<void()> whileUp)
{
    State().answers.push_back(result);
    State().whileUp.push_back(std::move(whileUp));
}
void AnswerPath(const QString& path) { State().paths.push_back(path); }

const std::vector<Message>& Messages() { return State().messages; }

TModalResult Defaut(const QString& text)
{
    const auto& d = State().defauts;
    for (auto it = d.rbegin(); it != d.rend(); ++it)
        if (it->first == text) return it->second;
    return mrNone;
}

QStringList Texts()
{
    QStringList out;
    for (const Message& m : State().messages) out << m.text;
    return out;
}

std::vector<Message> Unexpected()
{
    std::vector<Message> out;
    for (const Message& m : State().messages)
        if (!m.expected) out.push_back(m);
    for (const QString& t : RefusEnTransaction())
        out.push_back({QStringLiteral("[fenêtre refusée pendant une transaction] ") + t, TMsgDlgType::mtCustom, mbOK, mrNone, false});
    return out;
}

QStringList RefusEnTransaction()
{
    const QMutexLocker verrou(&refusMutex);
    return Refus();
}

void OnForm(const QString& classOrObjectName, FormHandler handler) { State().handlers[classOrObjectName] = std::move(handler); }

QStringList FormsShown() { return State().formsShown; }

QStringList PathCaptions() { return State().pathCaptions; }
QStringList PathFilters() { return State().pathFilters; }

const std::vector<Progress>& Progressions() { return State().progressions; }

void CancelProgressAfter(int steps) { State().cancelAfter = steps; }

} // namespace DialogTest
