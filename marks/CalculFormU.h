#pragma once
// What the two computation forms share (sequence marks, averages): closing, the class list of the
// user, the checks before a computation, its transaction and the warnings.

#include "Dialogs.h"

#include <QDialog>
#include <exception>
#include <functional>

class QCheckBox;
class QComboBox;

class TCalculForm : public QDialog {
    Q_OBJECT
public:
    void BitBtn2Click();
    // Whether the "Calculer" button is enabled: a year that may be written, a teacher or a user
    // holding "Calcul des notes et des moyennes".
    static bool CalculPermis();

protected:
    explicit TCalculForm(QWidget* owner);
    void closeEvent(QCloseEvent* event) override;

    // Names a component of the form and returns it.
    template <class W> static W* Named(W* w, const char* name)
    {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    // Creates the form, prepares it as the main menu opens it and shows it modally.
    template <class Form> static void OuvrirDepuisMenu(QWidget* owner)
    {
        auto* form = new Form(owner);
        form->PrepareClasse();
        form->BitBtn1->setEnabled(CalculPermis());
        ShowModal(form);
        delete form;
    }
    // As the main menu opens the form: the classes of the user (those he is the form teacher of when
    // he is a teacher), the periods from 1 and the good-standing box from the login state.
    static void PrepareListes(QComboBox* ComboBoxClasse, QComboBox* ComboBoxSequence, QCheckBox* CheckBoxElevesEnRegle);
    // Classe: the class to compute, the one selected in the list (Appel 0) or CodeClasse (Appel 1).
    // False after the warning "Veuillez sélectionner une classe." when none is selected.
    static bool ClasseACalculer(quint8 Appel, QComboBox* ComboBoxClasse, const QString& CodeClasse, QString& Classe);
    // True, after its warning, when the class has no student (in good standing when asked).
    static bool ClasseSansEleve(const QString& CodeClasse, bool EnRegle);

    // The failure sound, then the message.
    static void Warn(const QString& text, TMsgDlgType type = TMsgDlgType::mtWarning);
    // "Une erreur est survenue : " and the message of the exception, as an error; a refusal
    // (Exceptions.h) by its own text, as a warning.
    static void WarnError(const std::exception& e);
    // Runs the computation as one write (ExecuterEnTransaction): committed with the success sound
    // (true); rolled back with the warning Entete + its errors when it reports some, or with
    // WarnError when it raises. After a collision with another workstation it runs once more from
    // the start.
    static bool Executer(const std::function<void(QString& erreurs)>& calcul, const QString& Entete = QString());
    // The word at the end of a computation that went through: what was computed, for how many students.
    static void Termine(const QString& quoi, int eleves);
};
