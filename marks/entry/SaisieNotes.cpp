#include "SaisieNotes.h"

#include "AnneeModifiable.h"
#include "CheminsMenu.h"
#include "CorrigeProportionU.h"
#include "Dialogs.h"
#include "DonneesSaisieNotes.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "GrilleNombre.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
const QString MessageVingt = QStringLiteral("La note doit être inférieure ou égale à 20.");
const QString MessageNegative =
    QStringLiteral("Une note ne peut pas être négative : tapez -1 pour dispenser l'élève.");
const QString MessageDecimales = QStringLiteral("Une note s'écrit avec deux décimales au plus.");

// A text typed that is no number.
QString MessageReel()
{
    return QStringLiteral("Erreur: Vous devez entrer un réel. \r\nLe séparateur décimal est: ") + SeparateursDecimaux();
}

// A dispensed mark is -1.
double Normale(double v)
{
    return v < 0 ? -1.0 : v;
}

// A text on its way to a mark, judged once more is typed: nothing, a minus sign, a separator.
bool EnCours(const QString& texte)
{
    QString t = texte.trimmed();
    if (t.startsWith(QLatin1Char('-'))) t.remove(0, 1);
    return t.isEmpty() || (t.size() == 1 && EstSeparateurDecimal(t[0]));
}

// The editor of the cells of a mark column (TColonneNotes).
class TDelegateNote : public QStyledItemDelegate {
public:
    TDelegateNote(TColonneNotes* colonne, QAbstractItemView* grille) : QStyledItemDelegate(grille), colonne_(colonne)
    {
        // The editors know the click that opened them (SelectionEntiereAuDoubleClic).
        SuivreClicsDeGrille(grille);
    }
    // The column's grid is being destroyed: its editors are left to the view alone.
    void Detacher() { colonne_ = nullptr; }
    // A click on the mark already chosen opens its editor as every grid of numbers does: the digits
    // typed right after it reach the cell, however fast (ClicSurCelluleChoisie).
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (ClicSurCelluleChoisie(qobject_cast<QAbstractItemView*>(parent()), event, index)) return true;
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        e->installEventFilter(const_cast<TDelegateNote*>(this));
        // The whole mark selected however the editor opened, by a click or a double click however slow.
        SelectionEntiereAuDoubleClic(e);
        const int row = index.row();
        e->setProperty("duruzi_ligne", row);
        connect(e, &QLineEdit::textEdited, this, [this, e = QPointer<QLineEdit>(e), row](const QString& t) {
            TColonneNotes* c = colonne_;
            if (c && !c->CelluleEditee(row, t) && e) Reprendre(e, c->GrilleNotes()->item(row, c->ColonneNote())->text());
        });
        return e;
    }
    // After a refusal the editor shows again what the cell showed, selected for a new try.
    static void Reprendre(QLineEdit* e, const QString& texte)
    {
        e->setText(texte);
        e->selectAll();
    }
    // The cell's mark comes selected, so that what is typed replaces it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const bool premiere = !editor->property("duruzi_chargee").toBool();
        QStyledItemDelegate::setEditorData(editor, index);
        if (!premiere || !colonne_) return;
        editor->setProperty("duruzi_chargee", true);
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            e->selectAll();
            colonne_->CelluleOuverte(index.row(), e->text());
        }
    }
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        auto* e = qobject_cast<QLineEdit*>(o);
        if (!colonne_) return QStyledItemDelegate::eventFilter(o, ev);
        QTableWidget* g = colonne_->GrilleNotes();
        const int col = colonne_->ColonneNote();
        if (e && ev->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(ev);
            switch (k->key()) {
            case Qt::Key_Escape:
                // The cell shows again what it showed when the editor opened; the editor closes
                // without writing.
                colonne_->CelluleAbandonnee(e->property("duruzi_ligne").toInt());
                break;
            case Qt::Key_Return: case Qt::Key_Enter: {
                // Enter goes down to the next row's mark, as the arrow does.
                const int row = g->currentRow();
                const QPointer<QLineEdit> editeur(e);
                if (!colonne_->QuitterCellule(row, e->text())) {
                    if (editeur) Reprendre(e, g->item(row, col)->text());
                    return true;
                }
                if (!editeur) return true;
                if (auto* i = g->item(row, col)) e->setText(i->text());
                emit const_cast<TDelegateNote*>(this)->commitData(e);
                emit const_cast<TDelegateNote*>(this)->closeEditor(e, QAbstractItemDelegate::NoHint);
                if (row + 1 < g->rowCount()) g->setCurrentCell(row + 1, col);
                return true;
            }
            case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right: {
                const int row = g->currentRow();
                const QPointer<QLineEdit> editeur(e);
                if (!colonne_->QuitterCellule(row, e->text())) {
                    if (editeur) Reprendre(e, g->item(row, col)->text());
                    return true;
                }
                if (!editeur) return true;
                if (auto* i = g->item(row, col)) e->setText(i->text());
                // No row to go to: the mark is written and its editor closes.
                if (FlecheSansCellule(g->model()->index(row, col), k->key())) {
                    emit const_cast<TDelegateNote*>(this)->commitData(e);
                    emit const_cast<TDelegateNote*>(this)->closeEditor(e, QAbstractItemDelegate::NoHint);
                    return true;
                }
                break;
            }
            default: {
                const bool selection = e->hasSelectedText();
                const int longueur = selection ? int(e->selectedText().size()) : 0;
                const int debut = selection ? e->selectionStart() : e->cursorPosition();
                // A key that replaces the whole text (a paste too), or that types into an emptied
                // cell, starts a new value: a refusal of it gives back what the cell shows now.
                colonne_->AvantFrappe(g->currentRow(), e->text(), longueur == e->text().size());
                // A shortcut (Ctrl+V) is no character typed: what it pastes is judged as a value.
                const bool raccourci = k->modifiers().testFlag(Qt::ControlModifier) && !k->modifiers().testFlag(Qt::AltModifier);
                if (!raccourci && !k->text().isEmpty() && k->text().at(0).isPrint()) {
                    // Typing replaces the selected text: the key is judged on the text the cell
                    // will hold (a minus typed over -01,00 starts a new mark). A key the mark
                    // cannot take is told as that text, never left out while the next keys go in.
                    const QChar c = k->text().at(0);
                    if (!colonne_->FrappeAcceptee(e->text(), debut, longueur, c)) {
                        const int row = e->property("duruzi_ligne").toInt();
                        const QPointer<QLineEdit> editeur(e);
                        colonne_->FrappeRefusee(row, QString(e->text()).replace(debut, longueur, c));
                        if (editeur && colonne_) Reprendre(e, g->item(row, col)->text());
                        return true;
                    }
                }
            }
            }
        }
        return QStyledItemDelegate::eventFilter(o, ev);
    }

private:
    TColonneNotes* colonne_;
};
} // namespace

QString MessageNotesEnregistrees(int Nombre, const QString& Devoir)
{
    const QString ou = Devoir.isEmpty() ? QString() : QStringLiteral(" (") + Devoir + QLatin1Char(')');
    if (Nombre == 0) return QStringLiteral("Aucune note n'a changé%1 : rien n'a été enregistré.").arg(ou);
    return (Nombre == 1 ? QStringLiteral("1 note enregistrée") : QStringLiteral("%1 notes enregistrées").arg(Nombre)) + ou + QLatin1Char('.');
}

QString NomDevoir(const QString& Classe, const QString& LibelleMatiere, const QString& Sequence, const QString& Intitule)
{
    return QStringLiteral("classe %1, %2, séquence %3, devoir « %4 »").arg(Classe, LibelleMatiere, Sequence, Intitule);
}

void TAvantSaisieNote::Ouvrir(int Ligne, const QString& Texte, bool Saisie)
{
    ligne_ = Ligne;
    texte_ = Texte;
    saisie_ = Saisie;
}

void TAvantSaisieNote::Frappe(int Ligne, const QString& Texte, bool Tout, bool Saisie)
{
    if (!Suit(Ligne) || Tout || Texte.isEmpty()) Ouvrir(Ligne, Texte, Saisie);
}

QString RefusNote(const QString& Texte, double& Valeur)
{
    if (!LireNombreSaisi(Texte, Valeur)) return MessageReel();
    if (Valeur > 20.0) return MessageVingt;
    if (Valeur < 0 && Centiemes(Valeur) != -100) return MessageNegative;
    if (!AuPlusDeuxDecimales(Valeur)) return MessageDecimales;
    return QString();
}

TFormSaisieNotes::TFormSaisieNotes(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSaisieNotes"));
    LabelClasse = new QLabel(this);
    LabelExamen = new QLabel(this);
    LabelMatiere = new QLabel(this);
    LabelDevoir = new QLabel(this);
    LabelDevoir->setAlignment(Qt::AlignCenter);
    LabelDejaSaisies = new QLabel(this);
    LabelDejaSaisies->setObjectName(QStringLiteral("LabelDejaSaisies"));
    LabelDejaSaisies->setWordWrap(true);
    LabelDejaSaisies->hide();
    SG1 = new QTableWidget(0, 3, this);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->verticalHeader()->hide();
    SG1->setAlternatingRowColors(true);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    SG1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SG1->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #FFE0FF; color: blue; }"));
    InstallerColonneNotes(SG1, 2);
    SG1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DispenserToutLeMonde = new QAction(QStringLiteral("Dispenser tout le monde"), SG1);
    AnnulerDispenseToutLeMonde = new QAction(QStringLiteral("Annuler la dispense de tout le monde"), SG1);
    SG1->addAction(DispenserToutLeMonde);
    SG1->addAction(AnnulerDispenseToutLeMonde);
    BitBtnEnregistrer = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtnEnregistrer->setObjectName(QStringLiteral("BitBtnEnregistrer"));
    BitBtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);

    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Classe :"), this), 0, 0);
    g->addWidget(LabelClasse, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Examen : "), this), 1, 0);
    g->addWidget(LabelExamen, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Matière :"), this), 2, 0);
    g->addWidget(LabelMatiere, 2, 1);
    l->addLayout(g);
    l->addWidget(LabelDevoir);
    l->addWidget(LabelDejaSaisies);
    l->addWidget(SG1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtnEnregistrer);
    b->addWidget(BitBtnFermer);
    l->addLayout(b);
    resize(660, 600);

    connect(SG1, &QTableWidget::currentCellChanged, this, [this](int r, int c) { CelluleSelectionnee(r, c); });
    connect(DispenserToutLeMonde, &QAction::triggered, this, &TFormSaisieNotes::DispenserToutLeMondeClick);
    connect(AnnulerDispenseToutLeMonde, &QAction::triggered, this, &TFormSaisieNotes::AnnulerDispenseToutLeMondeClick);
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, [this] { BitBtnEnregistrerClick(); });
    // Closing asks first while typed marks are not saved.
    new TGardeGrille(this, [this] { return NotesNonEnregistrees(); });
    connect(BitBtnFermer, &QPushButton::clicked, this, &QWidget::close);
}

void TFormSaisieNotes::Preparer()
{
    LabelClasse->setText(Classe);
    LabelExamen->setText(QStringLiteral("Séquence ") + Sequence);
    LabelMatiere->setText(LibelleMatiere);
    LabelDevoir->setText(D ? D->GetIntitule() : QString());
    SG1->setHorizontalHeaderLabels({QStringLiteral("Matricule"), QStringLiteral("Nom(s) et Prénom(s)"), QStringLiteral("Note/20")});
    SG1->verticalHeader()->setDefaultSectionSize(23);
    SG1->setColumnWidth(0, 80);
    SG1->setColumnWidth(1, 320);
    SG1->setColumnWidth(2, 65);
    const bool ecrire = MenuOuverture::ActionEnseignantPermise(QStringLiteral("NOTE_SAISIE"));
    BitBtnEnregistrer->setEnabled(ecrire);
    DispenserToutLeMonde->setEnabled(ecrire);
    AnnulerDispenseToutLeMonde->setEnabled(ecrire);
    MenuOuverture::Legende(this, QStringLiteral(" - Enregistrement des notes."));
}

void TFormSaisieNotes::AnnoncerNotesDejaSaisies(int Nombre)
{
    LabelDejaSaisies->setVisible(Nombre > 0);
    if (Nombre <= 0) {
        LabelDejaSaisies->clear();
        return;
    }
    LabelDejaSaisies->setText(
        (Nombre == 1 ? QStringLiteral("1 élève a déjà une note pour ce devoir : elle ne figure pas ici.")
                     : QStringLiteral("%1 élèves ont déjà une note pour ce devoir : elles ne figurent pas ici.").arg(Nombre))
        + (Nombre == 1 ? QStringLiteral(" Pour la modifier, ouvrez ") : QStringLiteral(" Pour les modifier, ouvrez "))
        + CheminMenuConsultationNotes + QLatin1Char('.'));
}

int TFormSaisieNotes::InitStringGrid()
{
    const QList<TLigneSaisieNotes> lignes =
        LireGrilleSaisieNotes({D ? D->GetId() : 0, Appel == 1, ElevesEnRegleUniquement, critere1, critere2, sens1, sens2});
    SG1->setRowCount(0);
    SG1->setRowCount(int(lignes.size()));
    const auto fixe = [](const QString& t) {
        auto* i = new QTableWidgetItem(t);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return i;
    };
    for (int r = 0; r < lignes.size(); ++r) {
        const TLigneSaisieNotes& l = lignes[r];
        auto it = AnciennesNotes.find(l.Matricule);
        if (it != AnciennesNotes.end()) {
            it->SetNote(l.Note);
            it->SetIdNote(l.IdNote);
        } else {
            AnciennesNotes.insert(l.Matricule, TCNote(l.Note, l.Proportion, l.IdNote));
        }
        SG1->setItem(r, 0, fixe(l.Matricule));
        SG1->setItem(r, 1, fixe(l.Noms));
        auto* n = new QTableWidgetItem(FormatNote(l.Note));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SG1->setItem(r, 2, n);
    }
    Nlig = Ncol = 0;
    NotesRechargees();
    return SG1->rowCount();
}

bool TFormSaisieNotes::NotesNonEnregistrees() const
{
    for (int r = 0; r < SG1->rowCount(); ++r) {
        const QTableWidgetItem* m = SG1->item(r, 0);
        const QTableWidgetItem* n = SG1->item(r, 2);
        if (!m || !n) continue;
        const auto a = AnciennesNotes.constFind(m->text());
        double v = 0;
        if (a == AnciennesNotes.constEnd() || !RefusNote(n->text(), v).isEmpty()) return true;
        if (Centiemes(Normale(v)) != Centiemes(Normale(a->GetNote()))) return true;
    }
    return false;
}

QList<QPair<QString, QString>> TFormSaisieNotes::Eleves() const
{
    QList<QPair<QString, QString>> l;
    for (int r = 0; r < SG1->rowCount(); ++r) l.append({SG1->item(r, 0)->text(), SG1->item(r, 1)->text()});
    return l;
}

void TFormSaisieNotes::CelluleSelectionnee(int row, int col)
{
    if (Ncol == 2 && Nlig >= 0 && Nlig < SG1->rowCount()) {
        if (QTableWidgetItem* i = SG1->item(Nlig, 2)) {
            double v = 0;
            // An emptied cell shows its mark as loaded again (00,00 for a new mark): nothing was
            // typed in it.
            if (i->text().trimmed().isEmpty())
                i->setText(FormatNote(AnciennesNotes.value(SG1->item(Nlig, 0) ? SG1->item(Nlig, 0)->text() : QString()).GetNote()));
            else if (RefusNote(i->text(), v).isEmpty()) i->setText(FormatNote(v));
            // A text that is not a mark stays as typed: the save refuses it.
        }
    }
    Nlig = row;
    Ncol = col;
}

TColonneNotes::~TColonneNotes()
{
    if (auto* d = static_cast<TDelegateNote*>(delegue_.data())) d->Detacher();
}

void TColonneNotes::InstallerColonneNotes(QTableWidget* Grille, int Colonne)
{
    grille_ = Grille;
    colonne_ = Colonne;
    auto* d = new TDelegateNote(this, Grille);
    delegue_ = d;
    Grille->setItemDelegateForColumn(Colonne, d);
}

void TColonneNotes::CelluleOuverte(int row, const QString& Texte)
{
    AvantSaisie.Ouvrir(row, Texte, NoteTapee(row));
    ouverture_.Ouvrir(row, Texte, NoteTapee(row));
}

void TColonneNotes::AvantFrappe(int row, const QString& Texte, bool Tout)
{
    AvantSaisie.Frappe(row, Texte, Tout, NoteTapee(row));
}

void TColonneNotes::CelluleAbandonnee(int row)
{
    if (!ouverture_.Suit(row)) return;
    if (QTableWidgetItem* i = grille_->item(row, colonne_)) i->setText(ouverture_.Texte());
    MarquerNoteTapee(row, ouverture_.Saisie());
    AvantSaisie.Oublier();
    ouverture_.Oublier();
}

void TColonneNotes::NotesRechargees()
{
    for (int r = 0; grille_ && r < grille_->rowCount(); ++r)
        if (ouverture_.Suit(r)) {
            const QTableWidgetItem* i = grille_->item(r, colonne_);
            const QString texte = i ? i->text() : QString();
            ouverture_.Ouvrir(r, texte, NoteTapee(r));
            AvantSaisie.Ouvrir(r, texte, NoteTapee(r));
            return;
        }
    ouverture_.Oublier();
    AvantSaisie.Oublier();
}

bool TColonneNotes::FrappeAcceptee(const QString& Texte, int Debut, int Longueur, QChar c) const
{
    const int debut = qBound(0, Debut, int(Texte.size()));
    const int longueur = qBound(0, Longueur, int(Texte.size()) - debut);
    // What remains of the text once the selection is replaced; c goes in its place.
    const QString reste = QString(Texte).remove(debut, longueur);
    if (c.isDigit()) return true;
    if (EstSeparateurDecimal(c)) return !reste.contains(QLatin1Char(',')) && !reste.contains(QLatin1Char('.'));
    // A minus sign into an emptied cell too: "-1" typed there dispenses the student.
    if (c == QLatin1Char('-')) return !reste.contains(QLatin1Char('-'));
    return false;
}

void TColonneNotes::FrappeRefusee(int row, const QString& Apres)
{
    double v = 0;
    QString refus = RefusNote(Apres, v);
    // A blank typed after a mark, which reads around it: no mark holds a blank.
    if (refus.isEmpty()) refus = MessageReel();
    if (refus == MessageVingt) PlayFailureSound();
    MessageDlg(NommerRefus(Apres, refus), TMsgDlgType::mtError, mbOK);
    Reprendre(row);
}

bool TColonneNotes::ToucheAcceptee(const QString& texteCellule, QChar c) const
{
    return FrappeAcceptee(texteCellule, int(texteCellule.size()), 0, c);
}

bool TColonneNotes::CelluleEditee(int row, const QString& texte)
{
    QTableWidgetItem* i = grille_ ? grille_->item(row, colonne_) : nullptr;
    if (!i) return true;
    double v = 0;
    // The cell holds what the editor shows, a text on its way to a mark too: a save started from
    // the keyboard, the editor still open, judges what the user sees.
    const QString refus = EnCours(texte) ? QString() : RefusNote(texte, v);
    if (refus.isEmpty()) {
        if (i->text() != texte) i->setText(texte);
        MarquerNoteTapee(row, true);
        return true;
    }
    if (refus == MessageVingt) PlayFailureSound();
    MessageDlg(NommerRefus(texte, refus), TMsgDlgType::mtError, mbOK);
    Reprendre(row);
    return false;
}

void TColonneNotes::Reprendre(int row)
{
    const bool suivie = AvantSaisie.Suit(row);
    if (QTableWidgetItem* c = grille_->item(row, colonne_)) c->setText(TexteAvantSaisie(row));
    if (suivie) MarquerNoteTapee(row, AvantSaisie.Saisie());
}

QString TColonneNotes::TexteAvantSaisie(int row) const
{
    if (AvantSaisie.Suit(row)) return AvantSaisie.Texte();
    // No value typed in the cell: its own text.
    const QTableWidgetItem* i = grille_ ? grille_->item(row, colonne_) : nullptr;
    return i ? i->text() : QString();
}

bool TColonneNotes::QuitterCellule(int row, const QString& texte)
{
    QTableWidgetItem* i = grille_ ? grille_->item(row, colonne_) : nullptr;
    if (!i) return true;
    double v = 0;
    const QString refus = RefusNote(texte, v);
    if (refus.isEmpty()) {
        i->setText(FormatNote(v));
        return true;
    }
    if (refus == MessageVingt) PlayFailureSound();
    const bool regle = refus == MessageVingt || refus == MessageNegative || refus == MessageDecimales;
    const QString pourquoi =
        regle ? refus : QStringLiteral("Erreur: Vous devez entrer un réel \r\nle séparateur décimal est: ") + SeparateursDecimaux();
    MessageDlg(NommerRefus(texte, pourquoi), TMsgDlgType::mtError, mbOK);
    // The cell shows again what it showed before the value refused; the selection stays on it.
    Reprendre(row);
    return false;
}

void TFormSaisieNotes::DispenserToutLeMondeClick()
{
    if (MessageDlgDefaut(QStringLiteral("Voulez-vous vraiment dispenser tous ces élèves ?"), TMsgDlgType::mtConfirmation, mbYesNo,
                         mbNo) == mrNo)
        return;
    for (int r = 0; r < SG1->rowCount(); ++r) SG1->item(r, 2)->setText(QStringLiteral("-1"));
}

void TFormSaisieNotes::AnnulerDispenseToutLeMondeClick()
{
    if (MessageDlgDefaut(QStringLiteral("Voulez-vous vraiment annuler la dispense pour tous ces élèves ?"), TMsgDlgType::mtConfirmation,
                         mbYesNo, mbNo) == mrNo)
        return;
    for (int r = 0; r < SG1->rowCount(); ++r) {
        double v = 0;
        if (LireNombreSaisi(SG1->item(r, 2)->text(), v) && v < 0) SG1->item(r, 2)->setText(QStringLiteral("0"));
    }
}

namespace {
// Whether a student's marks are those a question showed: the same marks, values and weights.
bool MemesElements(const QVector<TElement>& a, const QVector<TElement>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const TElement& x, const TElement& y) {
        return x.GetIdProportion() == y.GetIdProportion() && x.GetIdNote() == y.GetIdNote() &&
               Centiemes(x.GetNote()) == Centiemes(y.GetNote()) && Centiemes(x.GetProportion()) == Centiemes(y.GetProportion()) &&
               x.IsModifiable() == y.IsModifiable();
    });
}

// Whether two questions were read for the same subject, with the same assignments and weights.
bool MemesDevoirs(const TPartageProportions& a, const TPartageProportions& b)
{
    return a.Classe == b.Classe && a.Matiere == b.Matiere && a.Sequence == b.Sequence &&
           std::equal(a.Devoirs.cbegin(), a.Devoirs.cend(), b.Devoirs.cbegin(), b.Devoirs.cend(),
                      [](const TDevoirConfigure& x, const TDevoirConfigure& y) {
                          return x.Id == y.Id && Centiemes(x.Proportion) == Centiemes(y.Proportion);
                      });
}
} // namespace

bool TFormSaisieNotes::CorrigeProportion(const TSaisieNotesDevoir& S, TPartageProportions& Partage)
{
    Partage = PrevoirPartageSaisie(S, NombreDeDevoirs);
    // The weights given for the save refused for students who left the class: each student asked
    // about again with the same marks keeps his; only the others are asked.
    const std::shared_ptr<const TPartageProportions> donnes = std::move(PoidsDonnesAvantRefus);
    PoidsDonnesAvantRefus.reset();
    TPartageProportions question = Partage;
    if (donnes && MemesDevoirs(*donnes, Partage)) {
        question.Eleves.clear();
        for (const TElevePartage& e : Partage.Eleves) {
            const QString cle = e.Matricule.toUpper();
            const auto avant = std::find_if(donnes->Eleves.cbegin(), donnes->Eleves.cend(),
                                            [&](const TElevePartage& d) { return d.Matricule.toUpper() == cle; });
            if (avant != donnes->Eleves.cend() && MemesElements(avant->Elements, e.Elements) && donnes->Poids.contains(cle))
                Partage.Poids.insert(cle, donnes->Poids.value(cle));
            else
                question.Eleves << e;
        }
    }
    CorrectionProportionEffectuee = TCorrigeProportionForm::Demander(this, 0, question);
    if (CorrectionProportionEffectuee)
        for (auto it = question.Poids.cbegin(); it != question.Poids.cend(); ++it) Partage.Poids.insert(it.key(), it.value());
    return CorrectionProportionEffectuee;
}

void TFormSaisieNotes::RelireDevoirs()
{
    auto lus = std::make_shared<const TDevoirsLus>(Classe, Matiere, Sequence);
    // An assignment removed meanwhile: the save refuses it by its title, the list kept as it was.
    const TCDevoir* d = lus->Devoir(D->GetId());
    if (!d) return;
    DevoirsRelus = lus;
    D = d;
    const QList<const TCDevoir*> liste = lus->Liste();
    TousLesDevoirs.clear();
    for (int i = 0; i < 3; ++i) TousLesDevoirs << (i < liste.size() ? liste[i] : nullptr);
    NombreDeDevoirs = int(liste.size());
}

bool TFormSaisieNotes::BitBtnEnregistrerClick()
{
    if (!D || SG1->rowCount() == 0) return false;
    // Every mark is checked before anything is written.
    QList<double> valeurs;
    for (int r = 0; r < SG1->rowCount(); ++r) {
        double v = 0;
        const QString refus = RefusNote(SG1->item(r, 2)->text(), v);
        if (!refus.isEmpty()) {
            if (refus == MessageVingt) PlayFailureSound();
            MessageDlg(refus + QStringLiteral("\r\n --> ") + SG1->item(r, 0)->text() + QStringLiteral(" - ") + SG1->item(r, 1)->text(),
                       TMsgDlgType::mtError, mbOK);
            SG1->setCurrentCell(r, 2);
            return false;
        }
        valeurs << v;
    }
    const bool entree = Appel == 1;
    // The assignments as they are now; the save checks them again under its locks.
    if (!SansErreur([this] { RelireDevoirs(); })) return false;
    TSaisieNotesDevoir saisie{D->GetId(), D->GetProportion(), Sequence, Classe, Matiere, entree, {}, D->GetIntitule(),
                              DevoirsAffiches(TousLesDevoirs)};
    for (int r = 0; r < SG1->rowCount(); ++r) {
        const QString mat = SG1->item(r, 0)->text();
        const TCNote a = AnciennesNotes.value(mat);
        saisie.Notes.append({mat, SG1->item(r, 1)->text(), valeurs[r], a.GetIdNote(), a.GetNote()});
    }
    TLigneJournal ligne;
    if (entree)
        ligne = {Session().Login,
                 QStringLiteral("Ajout des notes de : ") + LibelleMatiere + QStringLiteral("--") + Classe + QStringLiteral("--") +
                     QStringLiteral("Séquence ") + Sequence,
                 QStringLiteral("Ajout"), QStringLiteral("Gestion des notes")};
    const QString devoir = NomDevoir(Classe, LibelleMatiere, Sequence, D->GetIntitule());
    // The question first: nothing is locked while the user answers it. Closed without an answer,
    // nothing is stored and the grid keeps what was typed.
    TPartageProportions partage;
    try {
        if (!CorrigeProportion(saisie, partage)) {
            MessageDlg(MessageCorrectionAbandonnee(QStringLiteral("aucune note n'a été enregistrée (") + devoir + QLatin1Char(')'),
                                                   QStringLiteral("Les notes saisies restent dans la grille : « Enregistrer » vous "
                                                                  "demandera de nouveau les proportions.")),
                       TMsgDlgType::mtWarning, mbOK);
            return false;
        }
    } catch (const std::exception& e) {
        CorrectionProportionEffectuee = true;
        MontrerEchecEcriture(e);
        return false;
    }
    CorrectionProportionEffectuee = true;
    QStringList enConflit;
    int enregistrees = 0;
    bool ok = true;
    try {
        ExecuterEnTransaction(
            [&] {
                enConflit.clear();
                try {
                    enregistrees = EnregistrerNotesDevoir(
                        saisie, [&] { CorrigerProportionsSaisie(saisie, NombreDeDevoirs, TousLesDevoirs, partage); });
                } catch (const TConflitNotes& c) {
                    enConflit = c.Matricules;
                    throw;
                }
            },
            ligne);
    } catch (const std::exception& e) {
        // A refusal (another workstation changed the marks or assignments the question showed,
        // TPartagePerime) by its own text: nothing stored, the grid as typed.
        PlayFailureSound();
        MontrerEchecEcriture(e);
        ok = false;
    }
    if (ok) {
        PlaySuccessSound();
        Appel = 2;
        InitStringGrid();
        // With the weights the user gave, when he was asked.
        const QString poids = PoidsDonnes(partage);
        MessageDlg(MessageNotesEnregistrees(enregistrees, devoir) + (poids.isEmpty() ? QString() : QStringLiteral("\r\n") + poids),
                   TMsgDlgType::mtInformation, mbOK);
        return true;
    }
    if (!enConflit.isEmpty()) {
        // The grid reloads; what was typed for the other students is kept, and so are the weights
        // given for them.
        if (!partage.Poids.isEmpty()) PoidsDonnesAvantRefus = std::make_shared<const TPartageProportions>(partage);
        QMap<QString, QString> saisies;
        for (int r = 0; r < SG1->rowCount(); ++r) {
            const QString mat = SG1->item(r, 0)->text();
            const auto a = AnciennesNotes.constFind(mat);
            if (a == AnciennesNotes.constEnd() || Centiemes(Normale(valeurs[r])) != Centiemes(Normale(a->GetNote())))
                saisies.insert(mat, SG1->item(r, 2)->text());
        }
        if (entree)
            for (const QString& m : enConflit) AnciennesNotes.remove(m);
        InitStringGrid();
        for (int r = 0; r < SG1->rowCount(); ++r) {
            const QString mat = SG1->item(r, 0)->text();
            if (!enConflit.contains(mat, Qt::CaseInsensitive) && saisies.contains(mat)) SG1->item(r, 2)->setText(saisies.value(mat));
        }
    }
    return false;
}
