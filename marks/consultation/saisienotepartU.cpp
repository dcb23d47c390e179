/*
 * Shows one student's marks in a two-column grid, one row per subject, and saves those the user
 * changed. The caller sets Mat, Seq, Classe, Eleve and Titre first; Charger then fills the table,
 * ListProportion and modifiees_ row by row, so one row index serves all three, while
 * AnciennesNotes holds the reference marks by assignment. Leaving a cell, closing and saving all
 * judge the typed text against that state. A save checks each row, passes the changed ones to
 * EnregistrerNotesEleve and, once that succeeds, makes the new values the reference; a save
 * refused for conflicts goes through Recharger.
 */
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
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A dispensed mark is -1 whatever was typed below 0.
double Normale(double v)
{
    // -0.5 and -7 both become -1, so comparisons see a single dispensed value; 0 stays a real
    // mark.
    return v < 0 ? -1.0 : v;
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
    StringGridDonnee->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGridDonnee->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #FFE0FF; color: blue; }"));
    InstallerColonneNotes(StringGridDonnee, 1);
    // The filter watches the table itself, so eventFilter sees a key press before the table could
    // start an editor with it.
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

// Only rows flagged in modifiees_ count. For a subject that has a mark, the typed value is
// compared in hundredths after Normale: 12.5 typed over 12.50, or -3 over a dispensed -1, is no
// change and closing asks nothing. A text that RefusNote refuses counts as unsaved, since it would
// otherwise be lost without a question.
bool TSaisieNotePart::NotesNonEnregistrees() const
{
    for (int r = 0; r < ListProportion.size() && r < StringGridDonnee->rowCount(); ++r) {
        if (!modifiees_.value(r)) continue;
        double v = 0;
        // A subject without a mark is written once a mark is typed in it.
        if (ListProportion[r].Etat == 0 || !RefusNote(StringGridDonnee->item(r, 1)->text(), v).isEmpty()) return true;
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
    // Without the blocker, clearing and refilling would emit currentCellChanged and run
    // CelluleSelectionnee on a half-filled grid, with Nlig still pointing at a row of the previous
    // load.
    const QSignalBlocker bloque(StringGridDonnee);
    StringGridDonnee->clearContents();
    StringGridDonnee->setRowCount(int(Lignes.size()));
    for (int r = 0; r < Lignes.size(); ++r) {
        const TLigneNoteEleve& l = Lignes[r];
        // A dispensed mark and a subject without a mark both show -01.00.
        const double affichee = l.Saisie && l.Proportion != 0 ? l.Note : -1.0;
        // The reference is the mark as displayed, not l.Note. With a stored 14 and a Proportion of
        // 0 the cell shows -1 and the reference is -1 too, so the save finds no difference and
        // leaves the row alone.
        AnciennesNotes.insert(l.IdDevoir, TNote(affichee, l.IdNote));
        ListProportion.append({l.IdDevoir, l.PoidsDevoir, l.Saisie ? 1 : 0, l.Matiere});
        modifiees_.append(false);
        auto* m = new QTableWidgetItem(l.Libelle);
        // Without Qt::ItemIsEditable the subject cell can be selected but never opens an editor,
        // even though the table accepts all edit triggers.
        m->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        StringGridDonnee->setItem(r, 0, m);
        auto* n = new QTableWidgetItem(FormatNote(affichee));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGridDonnee->setItem(r, 1, n);
    }
    StringGridDonnee->setCurrentCell(-1, -1);
    // Reset by hand because the signals are still blocked: the line above does not reach
    // CelluleSelectionnee.
    Nlig = Ncol = -1;
    NotesRechargees();
    MenuOuverture::Legende(this, QStringLiteral(" - Enregistrement des notes"));
}

// Nlig and Ncol remember the last mark cell entered, not the current cell: moving to the subject
// column reformats the mark that was left but keeps them, and only entering another mark cell
// changes them.
void TSaisieNotePart::CelluleSelectionnee(int row, int col)
{
    // The mark cell that is left shows its value as a mark (a text that is not one stays: the
    // save refuses it). An emptied cell shows its mark as loaded again: nothing was typed in it.
    if (Ncol == 1 && Nlig >= 0 && Nlig < StringGridDonnee->rowCount() && !(row == Nlig && col == 1)) {
        if (QTableWidgetItem* i = StringGridDonnee->item(Nlig, 1)) {
            double v = 0;
            if (i->text().trimmed().isEmpty() && Nlig < ListProportion.size() && Nlig < modifiees_.size()) {
                i->setText(FormatNote(AnciennesNotes.value(ListProportion[Nlig].IdDevoir).GetNote()));
                // The flag must fall with the restored text; otherwise a subject without a mark
                // would be saved as dispensed (-1) although nothing was typed in it.
                modifiees_[Nlig] = false;
            } else if (RefusNote(i->text(), v).isEmpty()) {
                i->setText(FormatNote(v));
            }
        }
    }
    if (col == 1 && row >= 0) {
        Nlig = row;
        Ncol = 1;
    }
}

void TSaisieNotePart::MarquerNoteTapee(int row, bool Tapee)
{
    if (row >= 0 && row < modifiees_.size()) modifiees_[row] = Tapee;
}

bool TSaisieNotePart::eventFilter(QObject* watched, QEvent* event)
{
    // A key typed while no mark cell is chosen (none yet, or a subject's) is refused with a beep.
    if (watched == StringGridDonnee && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool marque = StringGridDonnee->currentColumn() == 1 && StringGridDonnee->currentRow() >= 0;
        // Arrows, Tab, Enter and Escape carry no printable text, so they still reach the table for
        // moving and closing; Ctrl shortcuts pass as well.
        const bool caractere = k->key() == Qt::Key_Backspace || (!k->text().isEmpty() && k->text().at(0).isPrint());
        if (!marque && caractere && !k->modifiers().testFlag(Qt::ControlModifier)) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs in three stages: check each row, gather the rows to write, then write and bring the grid's
// state up to date. Any failure returns false before the last stage, so AnciennesNotes, the states
// and the flags still describe what was there before the save.
bool TSaisieNotePart::BitBtnEnregistrerClick()
{
    // Every mark is checked before anything is written.
    QList<double> valeurs;
    for (int r = 0; r < StringGridDonnee->rowCount(); ++r) {
        double v = 0;
        const QString refus = RefusNote(StringGridDonnee->item(r, 1)->text(), v);
        if (!refus.isEmpty()) {
            // The text is read again to tell a number above 20, which also gets the sound, from a
            // text that is no number, which gets the message alone.
            if (LireNombreSaisi(StringGridDonnee->item(r, 1)->text(), v) && v > 20) PlayFailureSound();
            MessageDlg(refus + QStringLiteral("\r\n --> ") + StringGridDonnee->item(r, 0)->text(), TMsgDlgType::mtError, mbOK);
            StringGridDonnee->setCurrentCell(r, 1);
            return false;
        }
        // One value per grid row, in row order: the loops below rely on valeurs[r] belonging to
        // ListProportion[r].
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
        n.Libelle = StringGridDonnee->item(r, 0)->text();
        n.Valeur = valeurs[r];
        n.Ancienne = ancienne.GetNote();
        n.PoidsDevoir = l.Poids;
        if (l.Etat == 0) {
            // A subject without a mark is stored only when the user typed its mark.
            if (!modifiees_.value(r)) continue;
            n.Inserer = true;
        } else {
            // Here the value decides, not the flag: a mark of 12.50 retyped as 12.5 is skipped,
            // one changed to 13 is written with 12.50 passed as Ancienne.
            if (Centiemes(valeurs[r]) == Centiemes(ancienne.GetNote())) continue;
            // True for a mark that was already stored at loading (state 1), false for one this
            // grid inserted itself (state 2).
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
                // Separates the user's refusal to give the weights from another false result: only
                // the refusal gets the message below.
                abandon = !donne;
                return donne;
            },
            &conflits);
    } catch (const TElevesHorsClasse& ex) {
        // His marks are no longer those of this class: the grid closes, what was typed with it.
        MontrerEchecEcriture(ex, MessageOperationAnnulee, TMsgDlgType::mtWarning);
        // Set before the dialog ends, so that whoever regains control after done() can already
        // read why it closed. The specific handlers stand before std::exception because the first
        // one that matches wins.
        HorsClasse = true;
        done(QDialog::Rejected);
        return false;
    } catch (const TPartagePerime& ex) {
        PlayFailureSound();
        MessageDlg(ex.Message, TMsgDlgType::mtWarning, mbOK);
        return false;
    } catch (const std::exception& ex) {
        MontrerEchecEcriture(ex, MessageOperationAnnulee, TMsgDlgType::mtWarning);
        // conflits was filled during the failed save with the assignments in conflict; their rows
        // must be read again before a new try.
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
    // Makes the saved marks the new reference. A subject without a mark where 14 was typed goes
    // from state 0 to 2; if 15 is typed later, the next save takes the branch for an existing mark
    // instead of inserting a second time.
    for (int r : ecrites) {
        TLigneProportion& l = ListProportion[r];
        AnciennesNotes[l.IdDevoir].SetNote(valeurs[r]);
        if (l.Etat == 0) l.Etat = 2;
    }
    // All rows are rewritten, not just the saved ones, so a typed -3 now shows as the -1 that was
    // kept.
    for (int r = 0; r < StringGridDonnee->rowCount(); ++r) {
        StringGridDonnee->item(r, 1)->setText(FormatNote(valeurs[r]));
        modifiees_[r] = false;
    }
    NotesRechargees();
    PlaySuccessSound();
    // One box: the student, the period and each mark stored, by subject.
    QStringList notes;
    for (int r : ecrites) notes << StringGridDonnee->item(r, 0)->text() + QStringLiteral(" : ") + FormatNote(valeurs[r]);
    // The list is empty when no row differed; the save call has still been made and returned true.
    MessageDlg(notes.isEmpty()
                   ? QStringLiteral("Aucune note de l'élève %1 n'a changé : rien n'a été enregistré.").arg(Eleve)
                   : QStringLiteral("%1 note(s) de l'élève %2 enregistrée(s) (classe %3, séquence %4, évaluation « %5 ») :\r\n")
                             .arg(QString::number(notes.size()), Eleve, Classe, Seq, Titre) +
                         notes.join(QStringLiteral("\r\n")) +
                         (poids.isEmpty() ? QString() : QStringLiteral("\r\n") + poids.join(QStringLiteral("\r\n"))),
               TMsgDlgType::mtInformation, mbOK);
    return true;
}

// Charger wipes the texts and flags, so the typed texts are set aside first, by assignment rather
// than by row because the new list may have other rows. Conflicting rows lose what was typed and
// show the mark just read; a text whose assignment is gone is dropped.
void TSaisieNotePart::Recharger(const QList<int>& conflits)
{
    // What was typed for the other subjects is kept.
    QMap<int, QString> saisies;
    for (int r = 0; r < ListProportion.size(); ++r)
        if (modifiees_.value(r) && !conflits.contains(ListProportion[r].IdDevoir))
            saisies.insert(ListProportion[r].IdDevoir, StringGridDonnee->item(r, 1)->text());
    // LireNotesEleve is evaluated before Charger starts, so when the reading fails the grid keeps
    // its old content and the typed marks.
    if (!SansErreur([this] { Charger(LireNotesEleve(Classe, Seq, Titre, Mat)); })) return;
    for (int r = 0; r < ListProportion.size(); ++r) {
        const auto it = saisies.constFind(ListProportion[r].IdDevoir);
        if (it == saisies.constEnd()) continue;
        StringGridDonnee->item(r, 1)->setText(*it);
        // Flagged again so that closing still asks, and so that a subject without a mark is still
        // written by the next save.
        modifiees_[r] = true;
    }
}
