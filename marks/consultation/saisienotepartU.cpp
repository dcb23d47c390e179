#include "saisienotepartU.h"

#include "CorrigeProportionU.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "SaisieNombre.h"
#include "SaisieNotes.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString Separateur()
{
    return QLocale().decimalPoint();
}
const QString MessageVingt = QStringLiteral("La note doit être inférieure ou égale à 20");
// A dispensed mark is -1 whatever was typed below 0.
double Normale(double v)
{
    return v < 0 ? -1.0 : v;
}
// The typed text read as a mark: 0 accepted, 1 refused (Refus says why), 2 above 20.
int Lire(const QString& texte, double& v, QString* Refus = nullptr)
{
    const QString refus = RefusNote(texte, v);
    if (Refus) *Refus = refus;
    if (refus.isEmpty()) return 0;
    return LireNombreSaisi(texte, v) && v > 20 ? 2 : 1;
}
} // namespace

TSaisieNotePart::TSaisieNotePart(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SaisieNotePart"));
    LabelEleve = new QLabel(this);
    LabelEleve->setObjectName(QStringLiteral("LabelEleve"));
    LabelEleve->setWordWrap(true);
    StringGridDonnee = new QTableWidget(0, 2, this);
    StringGridDonnee->setObjectName(QStringLiteral("StringGridDonnee"));
    StringGridDonnee->setHorizontalHeaderLabels({QStringLiteral("Matière"), QStringLiteral("Note/20")});
    StringGridDonnee->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #A6CAF0; }"));
    StringGridDonnee->verticalHeader()->hide();
    StringGridDonnee->verticalHeader()->setDefaultSectionSize(23);
    StringGridDonnee->setColumnWidth(0, 140);
    StringGridDonnee->setColumnWidth(1, 100);
    StringGridDonnee->setAlternatingRowColors(true);
    StringGridDonnee->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridDonnee->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridDonnee->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #FFE0FF; color: blue; }"));
    StringGridDonnee->installEventFilter(this);
    BitBtnEnregistrer = CreerBouton(this, "BitBtnEnregistrer", QStringLiteral("&Enregistrer"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(LabelEleve);
    v->addWidget(StringGridDonnee, 1);
    v->addLayout(RangeeBoutons({BitBtnEnregistrer}, BitBtnFermer));
    resize(380, 560);
    connect(StringGridDonnee, &QTableWidget::currentCellChanged, this, [this](int r, int c) { CelluleSelectionnee(r, c); });
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, [this] { BitBtnEnregistrerClick(); });
    // Closing asks first while typed marks are not saved.
    new TGardeGrille(this, [this] { return NotesNonEnregistrees(); });
    connect(BitBtnFermer, &QPushButton::clicked, this, &QWidget::close);
}

bool TSaisieNotePart::NotesNonEnregistrees() const
{
    for (int r = 0; r < ListProportion.size() && r < StringGridDonnee->rowCount(); ++r) {
        if (!modifiees_.value(r)) continue;
        double v = 0;
        // A subject without a mark is written once a mark is typed in it.
        if (ListProportion[r].Etat == 0 || Lire(StringGridDonnee->item(r, 1)->text(), v) != 0) return true;
        if (Centiemes(Normale(v)) != Centiemes(AnciennesNotes.value(ListProportion[r].IdDevoir).GetNote())) return true;
    }
    return false;
}

void TSaisieNotePart::Charger(const QList<TLigneNoteEleve>& Lignes)
{
    LabelEleve->setText(QStringLiteral("Notes de l'élève ") + Eleve + QStringLiteral(", ") + Titre + QStringLiteral(", Séquence ") + Seq);
    AnciennesNotes.clear();
    ListProportion.clear();
    modifiees_.clear();
    const QSignalBlocker bloque(StringGridDonnee);
    StringGridDonnee->clearContents();
    StringGridDonnee->setRowCount(int(Lignes.size()));
    for (int r = 0; r < Lignes.size(); ++r) {
        const TLigneNoteEleve& l = Lignes[r];
        // A dispensed mark and a subject without a mark both show -01.00.
        const double affichee = l.Saisie && l.Proportion != 0 ? l.Note : -1.0;
        AnciennesNotes.insert(l.IdDevoir, TNote(affichee, l.IdNote));
        ListProportion.append({l.IdDevoir, l.PoidsDevoir, l.Saisie ? 1 : 0, l.Matiere});
        modifiees_.append(false);
        auto* m = new QTableWidgetItem(l.Libelle);
        m->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        StringGridDonnee->setItem(r, 0, m);
        auto* n = new QTableWidgetItem(FormatNote(affichee));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGridDonnee->setItem(r, 1, n);
    }
    StringGridDonnee->setCurrentCell(-1, -1);
    Nlig = Ncol = -1;
    frais_ = true;
    avant_.Oublier();
    MenuOuverture::Legende(this, QStringLiteral(" - Enregistrement des notes"));
}

void TSaisieNotePart::CelluleSelectionnee(int row, int col)
{
    // The mark cell that is left shows its value as a mark (a text that is not one stays: the
    // save refuses it). An emptied cell shows its mark as loaded again: nothing was typed in it.
    if (Ncol == 1 && Nlig >= 0 && Nlig < StringGridDonnee->rowCount() && !(row == Nlig && col == 1)) {
        if (QTableWidgetItem* i = StringGridDonnee->item(Nlig, 1)) {
            double v = 0;
            if (i->text().trimmed().isEmpty() && Nlig < ListProportion.size() && Nlig < modifiees_.size()) {
                i->setText(FormatNote(AnciennesNotes.value(ListProportion[Nlig].IdDevoir).GetNote()));
                modifiees_[Nlig] = false;
            } else if (Lire(i->text(), v) == 0) {
                i->setText(FormatNote(v));
            }
        }
    }
    if (col == 1 && row >= 0) {
        Nlig = row;
        Ncol = 1;
        if (QTableWidgetItem* i = StringGridDonnee->item(row, 1)) avant_.Ouvrir(row, i->text(), modifiees_.value(row));
    }
    frais_ = true;
}

bool TSaisieNotePart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGridDonnee && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (Touche(k->key(), k->text())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TSaisieNotePart::Touche(int key, const QString& texte)
{
    const int row = StringGridDonnee->currentRow();
    const bool marque = StringGridDonnee->currentColumn() == 1 && row >= 0 && row == Nlig && Ncol == 1;
    switch (key) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
        // Leaving the cell: refused while its text is not a real.
        return marque && !QuitterCellule(row);
    case Qt::Key_Return: case Qt::Key_Enter:
        // A refusal leaves the cell as it showed before the value typed.
        if (marque && QuitterCellule(row)) frais_ = true;
        return true;
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Escape:
        return false;
    case Qt::Key_Backspace: {
        if (!marque) {
            QApplication::beep();
            return true;
        }
        QTableWidgetItem* i = StringGridDonnee->item(row, 1);
        avant_.Frappe(row, i->text(), frais_, modifiees_.value(row));
        QString t = frais_ ? QString() : i->text();
        t.chop(1);
        frais_ = false;
        i->setText(t);
        modifiees_[row] = true;
        TexteModifie(row, t);
        return true;
    }
    default: break;
    }
    if (texte.isEmpty() || !texte.at(0).isPrint()) return false;
    if (!marque) {
        QApplication::beep();
        return true;
    }
    QTableWidgetItem* i = StringGridDonnee->item(row, 1);
    QChar c = texte.at(0);
    // A point or a comma is the decimal separator, whatever the workstation's.
    if (EstSeparateurDecimal(c)) c = Separateur().at(0);
    const QString base = frais_ ? QString() : i->text();
    bool accepte = false;
    if (c.isDigit()) accepte = true;
    else if (QString(c) == Separateur()) accepte = !base.contains(Separateur());
    // The minus sign is judged on the text the cell will hold: typed over the mark shown it starts
    // a new one; never twice, nor in a cell the user emptied.
    else if (c == QLatin1Char('-')) accepte = !base.contains(QLatin1Char('-')) && (frais_ || !base.isEmpty());
    if (!accepte) {
        QApplication::beep();
        return true;
    }
    // A key typed over the whole text, or into an emptied cell, starts a new value.
    avant_.Frappe(row, i->text(), frais_, modifiees_.value(row));
    frais_ = false;
    i->setText(base + c);
    modifiees_[row] = true;
    TexteModifie(row, base + c);
    return true;
}

void TSaisieNotePart::TexteModifie(int row, const QString& texte)
{
    if (texte.isEmpty() || texte == QLatin1String("-")) return;
    // A number still being typed ("12,") is judged without its separator.
    QString nombre = texte;
    if (nombre.endsWith(Separateur())) nombre.chop(1);
    if (nombre.isEmpty() || nombre == QLatin1String("-")) return;
    double v = 0;
    QString refus;
    switch (Lire(nombre, v, &refus)) {
    case 1:
        MessageDlg(refus, TMsgDlgType::mtError, mbOK);
        break;
    case 2:
        PlayFailureSound();
        MessageDlg(MessageVingt, TMsgDlgType::mtWarning, mbOK);
        break;
    default: return;
    }
    Reprendre(row);
}

void TSaisieNotePart::Reprendre(int row)
{
    QTableWidgetItem* i = StringGridDonnee->item(row, 1);
    if (!i || row >= modifiees_.size()) return;
    if (avant_.Suit(row)) {
        i->setText(avant_.Texte());
        modifiees_[row] = avant_.Saisie();
    } else if (row < ListProportion.size()) {
        // Nothing typed was followed: the mark as loaded or last saved.
        i->setText(FormatNote(AnciennesNotes.value(ListProportion[row].IdDevoir).GetNote()));
        modifiees_[row] = false;
    }
    // The next key replaces what the cell shows again; an emptied cell stays emptied.
    frais_ = !i->text().isEmpty();
}

bool TSaisieNotePart::QuitterCellule(int row)
{
    QTableWidgetItem* i = StringGridDonnee->item(row, 1);
    if (!i) return true;
    double v = 0;
    switch (Lire(i->text(), v)) {
    case 0:
        i->setText(FormatNote(v));
        return true;
    case 2:
        PlayFailureSound();
        MessageDlg(MessageVingt, TMsgDlgType::mtWarning, mbOK);
        Reprendre(row);
        return false;
    default:
        // A text that is no number keeps the selection; a number refused for another reason too.
        double n = 0;
        MessageDlg(LireNombreSaisi(i->text(), n)
                       ? RefusNote(i->text(), n)
                       : QStringLiteral("Erreur: Vous devez entrer un réel \r\nle séparateur décimal est: ") + SeparateursDecimaux(),
                   TMsgDlgType::mtError, mbOK);
        Reprendre(row);
        return false;
    }
}

bool TSaisieNotePart::BitBtnEnregistrerClick()
{
    // Every mark is checked before anything is written.
    QList<double> valeurs;
    for (int r = 0; r < StringGridDonnee->rowCount(); ++r) {
        double v = 0;
        QString refus;
        const int lu = Lire(StringGridDonnee->item(r, 1)->text(), v, &refus);
        if (lu != 0) {
            if (lu == 2) PlayFailureSound();
            MessageDlg((lu == 2 ? MessageVingt : refus) + QStringLiteral("\r\n --> ") + StringGridDonnee->item(r, 0)->text(),
                       lu == 2 ? TMsgDlgType::mtWarning : TMsgDlgType::mtError, mbOK);
            StringGridDonnee->setCurrentCell(r, 1);
            return false;
        }
        valeurs << Normale(v);
    }
    TEnregistrementEleve e{Mat, Classe, Seq, {}, Eleve};
    QList<int> ecrites;
    for (int r = 0; r < ListProportion.size(); ++r) {
        const TLigneProportion& l = ListProportion[r];
        const TNote ancienne = AnciennesNotes.value(l.IdDevoir);
        TNoteEleveAEcrire n;
        n.IdDevoir = l.IdDevoir;
        n.Matiere = l.Matiere;
        n.Valeur = valeurs[r];
        n.Ancienne = ancienne.GetNote();
        n.PoidsDevoir = l.Poids;
        if (l.Etat == 0) {
            // A subject without a mark is stored only when the user typed its mark.
            if (!modifiees_.value(r)) continue;
            n.Inserer = true;
        } else {
            if (Centiemes(valeurs[r]) == Centiemes(ancienne.GetNote())) continue;
            n.Journaliser = l.Etat == 1;
        }
        e.Notes.append(n);
        ecrites << r;
    }
    QList<int> conflits;
    bool fait = false;
    QStringList poids;  // the weights the user gave, by subject
    bool abandon = false;
    try {
        // The weights to share by hand are asked before the save's transaction.
        fait = EnregistrerNotesEleve(
            e,
            [&](TPartageProportions& partage) {
                const bool donne = TCorrigeProportionForm::Demander(this, 0, partage);
                if (donne) poids << PoidsDonnes(partage);
                abandon = !donne;
                return donne;
            },
            &conflits);
    } catch (const TElevesHorsClasse& ex) {
        // His marks are no longer those of this class: the grid closes, what was typed with it.
        MontrerEchecEcriture(ex, MessageOperationAnnulee, TMsgDlgType::mtWarning);
        HorsClasse = true;
        done(QDialog::Rejected);
        return false;
    } catch (const TPartagePerime& ex) {
        PlayFailureSound();
        MessageDlg(ex.Message, TMsgDlgType::mtWarning, mbOK);
        return false;
    } catch (const std::exception& ex) {
        MontrerEchecEcriture(ex, MessageOperationAnnulee, TMsgDlgType::mtWarning);
        if (!conflits.isEmpty()) Recharger(conflits);
        return false;
    }
    if (!fait) {
        if (abandon)
            MessageDlg(MessageCorrectionAbandonnee(QStringLiteral("aucune note de l'élève %1 n'a été enregistrée (classe %2, séquence %3)")
                                                       .arg(Eleve, Classe, Seq),
                                                   QStringLiteral("Les notes saisies restent dans la grille : « Enregistrer » vous "
                                                                  "demandera de nouveau les proportions.")),
                       TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    for (int r : ecrites) {
        TLigneProportion& l = ListProportion[r];
        AnciennesNotes[l.IdDevoir].SetNote(valeurs[r]);
        if (l.Etat == 0) l.Etat = 2;
    }
    for (int r = 0; r < StringGridDonnee->rowCount(); ++r) {
        StringGridDonnee->item(r, 1)->setText(FormatNote(valeurs[r]));
        modifiees_[r] = false;
    }
    frais_ = true;
    PlaySuccessSound();
    // One box: the student, the period and each mark stored, by subject.
    QStringList notes;
    for (int r : ecrites) notes << StringGridDonnee->item(r, 0)->text() + QStringLiteral(" : ") + FormatNote(valeurs[r]);
    MessageDlg(notes.isEmpty()
                   ? QStringLiteral("Aucune note de l'élève %1 n'a changé : rien n'a été enregistré.").arg(Eleve)
                   : QStringLiteral("%1 note(s) de l'élève %2 enregistrée(s) (classe %3, séquence %4, évaluation « %5 ») :\r\n")
                             .arg(QString::number(notes.size()), Eleve, Classe, Seq, Titre) +
                         notes.join(QStringLiteral("\r\n")) +
                         (poids.isEmpty() ? QString() : QStringLiteral("\r\n") + poids.join(QStringLiteral("\r\n"))),
               TMsgDlgType::mtInformation, mbOK);
    return true;
}

void TSaisieNotePart::Recharger(const QList<int>& conflits)
{
    // What was typed for the other subjects is kept.
    QMap<int, QString> saisies;
    for (int r = 0; r < ListProportion.size(); ++r)
        if (modifiees_.value(r) && !conflits.contains(ListProportion[r].IdDevoir))
            saisies.insert(ListProportion[r].IdDevoir, StringGridDonnee->item(r, 1)->text());
    if (!SansErreur([this] { Charger(LireNotesEleve(Classe, Seq, Titre, Mat)); })) return;
    for (int r = 0; r < ListProportion.size(); ++r) {
        const auto it = saisies.constFind(ListProportion[r].IdDevoir);
        if (it == saisies.constEnd()) continue;
        StringGridDonnee->item(r, 1)->setText(*it);
        modifiees_[r] = true;
    }
}
