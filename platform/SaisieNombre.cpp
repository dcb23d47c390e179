#include "SaisieNombre.h"

#include "Dialogs.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <cmath>

bool LireNombreSaisi(const QString& Texte, double& Valeur)
{
    Valeur = 0;
    const QString t = Texte.trimmed();
    int i = 0;
    if (i < t.size() && t[i] == QLatin1Char('-')) ++i;
    QString c = t.left(i);
    int chiffres = 0, separateurs = 0;
    for (; i < t.size(); ++i) {
        const QChar x = t[i];
        if (x >= QLatin1Char('0') && x <= QLatin1Char('9')) {
            ++chiffres;
            c += x;
        } else if (EstSeparateurDecimal(x)) {
            if (++separateurs > 1) return false;
            if (chiffres == 0) c += QLatin1Char('0');
            c += QLatin1Char('.');
        } else {
            return false;
        }
    }
    if (chiffres == 0) return false;
    if (c.endsWith(QLatin1Char('.'))) c += QLatin1Char('0');
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(v)) return false;
    Valeur = v;
    return true;
}

QString SeparateursDecimaux()
{
    const QString local = QLocale().decimalPoint();
    return local + QStringLiteral(" ou ") + (local == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral("."));
}

bool EstSeparateurDecimal(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool AuPlusDeuxDecimales(double Valeur)
{
    const double centiemes = Valeur * 100.0;
    return std::fabs(centiemes - std::round(centiemes)) < 1e-6;
}

namespace {

// Whether more characters typed after the text (a number without its sign: Entier the digits
// before the separator, Separateur whether there is one, Fraction the digits after it) can give a
// number within the bounds; Negatif: the text starts with a minus sign.
bool Atteignable(const QString& Entier, bool Separateur, const QString& Fraction, bool Negatif, const TRegleNombre& R)
{
    // The bounds of the number without its sign.
    const double bas = Negatif ? -R.Haut : R.Bas;
    const double haut = Negatif ? -R.Bas : R.Haut;
    constexpr double eps = 1e-9;
    if (haut < 0) return false;
    double n = 0;
    for (QChar c : Entier) n = n * 10 + (c.unicode() - '0');
    if (Separateur) {
        double f = 0, pas = 1;
        for (QChar c : Fraction) {
            pas /= 10;
            f += (c.unicode() - '0') * pas;
        }
        const double v = n + f;
        if (Fraction.size() >= R.Decimales) return v >= bas - eps && v <= haut + eps;
        return v <= haut + eps && v + pas > bas + eps;
    }
    // k more digits: from n * 10^k to (n + 1) * 10^k, excluded (a whole number: one less).
    double p = 1;
    for (int k = 0; k <= 18; ++k, p *= 10) {
        const double de = n * p;
        if (de > haut + eps) break;
        const double a = R.Decimales > 0 ? (n + 1) * p : (n + 1) * p - 1;
        if (R.Decimales > 0 ? a > bas + eps : a >= bas - eps) return true;
    }
    return false;
}

} // namespace

TRefusNombre JugerNombre(const QString& Texte, const TRegleNombre& R, double& Valeur)
{
    Valeur = 0;
    const QString t = Texte.trimmed();
    const bool negatif = t.startsWith(QLatin1Char('-'));
    const QString c = negatif ? t.mid(1) : t;
    if (negatif && R.Bas >= 0) {
        double n = 0;
        return LireNombreSaisi(t, n) || c.isEmpty() ? TRefusNombre::Negatif : TRefusNombre::PasUnNombre;
    }
    if (c.size() == 1 && EstSeparateurDecimal(c[0]) && R.Decimales <= 0) return TRefusNombre::Decimales;
    if (c.isEmpty() || (c.size() == 1 && EstSeparateurDecimal(c[0]))) return TRefusNombre::EnCours;
    double v = 0;
    if (!LireNombreSaisi(t, v)) return TRefusNombre::PasUnNombre;
    int sep = -1;
    for (int i = 0; i < c.size(); ++i)
        if (EstSeparateurDecimal(c[i])) sep = i;
    const QString entier = sep < 0 ? c : c.left(sep);
    const QString fraction = sep < 0 ? QString() : c.mid(sep + 1);
    if (sep >= 0 && (R.Decimales <= 0 || fraction.size() > R.Decimales)) return TRefusNombre::Decimales;
    constexpr double eps = 1e-9;
    if (v >= R.Bas - eps && v <= R.Haut + eps) {
        Valeur = v;
        return TRefusNombre::Aucun;
    }
    if (Atteignable(entier, sep >= 0, fraction, negatif, R)) return TRefusNombre::EnCours;
    return v > R.Haut ? TRefusNombre::Haut : TRefusNombre::Bas;
}

QString TexteBorne(double Valeur)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(Valeur, 'g', 15);
}

TFrappeNombre LireFrappeNombre(const QLineEdit& Ligne, const QKeyEvent& Touche)
{
    TFrappeNombre f;
    const QString texte = Ligne.text();
    const bool tout = Ligne.hasSelectedText() && Ligne.selectedText().size() == texte.size();
    if (Touche.key() == Qt::Key_Backspace || Touche.key() == Qt::Key_Delete || Touche.matches(QKeySequence::Cut)) {
        f.Commence = !texte.isEmpty() && tout;
        return f;
    }
    f.Colle = Touche.matches(QKeySequence::Paste);
    if (f.Colle) {
        f.Insertion = QGuiApplication::clipboard()->text();
    } else {
        const Qt::KeyboardModifiers m = Touche.modifiers();
        if ((m & (Qt::ControlModifier | Qt::MetaModifier)) && !(m & Qt::AltModifier)) return f;
        if (Touche.text().isEmpty() || !Touche.text().at(0).isPrint()) return f;
        f.Insertion = Touche.text();
    }
    f.Insere = true;
    f.Commence = texte.isEmpty() || tout;
    const int debut = Ligne.hasSelectedText() ? Ligne.selectionStart() : Ligne.cursorPosition();
    const int longueur = Ligne.hasSelectedText() ? int(Ligne.selectedText().size()) : 0;
    f.Apres = QString(texte).replace(debut, longueur, f.Insertion);
    return f;
}

TRefusNombre JugerFrappeNombre(const TFrappeNombre& Frappe, const TRegleNombre& Regle)
{
    if (!Frappe.Colle && Frappe.Insertion.at(0).isSpace()) return TRefusNombre::Caractere;
    double v = 0;
    return JugerNombre(Frappe.Apres, Regle, v);
}

QString MessageRefusNombre(TRefusNombre Refus, const QString& Texte, const TRegleNombre& R)
{
    const QString champ = R.Nom.isEmpty() ? QString() : R.Nom + QStringLiteral(" : ");
    const QString entre = QStringLiteral("entre %1 et %2").arg(TexteBorne(R.Bas), TexteBorne(R.Haut));
    const QString refuse = champ + QStringLiteral("« %1 » est refusé : ").arg(Texte);
    switch (Refus) {
    case TRefusNombre::Aucun:
    case TRefusNombre::Caractere: return QString();
    case TRefusNombre::Negatif: return refuse + QStringLiteral("la valeur ne peut pas être négative (%1).").arg(entre);
    case TRefusNombre::Decimales:
        return refuse + (R.Decimales <= 0 ? QStringLiteral("la valeur est un nombre entier, sans décimale (%1).").arg(entre)
                                          : QStringLiteral("la valeur s'écrit avec %1 décimale(s) au plus.").arg(R.Decimales));
    case TRefusNombre::Haut:
    case TRefusNombre::Bas: return refuse + QStringLiteral("la valeur doit être comprise %1.").arg(entre);
    case TRefusNombre::PasUnNombre:
    case TRefusNombre::EnCours: break;
    }
    if (Texte.trimmed().isEmpty()) return champ + QStringLiteral("tapez un nombre %1.").arg(entre);
    // A number on its way, below the minimum; a text that is no number (a blank typed inside a
    // number among them, though the number around it reads).
    double v = 0;
    if (Refus == TRefusNombre::EnCours && LireNombreSaisi(Texte, v))
        return refuse + QStringLiteral("la valeur doit être comprise %1.").arg(entre);
    return champ + QStringLiteral("« %1 » n'est pas un nombre : tapez un nombre %2.").arg(Texte, entre);
}

QString NommerRefus(const QString& Texte, const QString& Message)
{
    if (Texte.trimmed().isEmpty()) return Message;
    return QStringLiteral("« %1 » est refusé. ").arg(Texte) + Message;
}

void DireRefusNombreParDefaut(TRefusNombre Refus, const QString& Texte, const TRegleNombre& Regle)
{
    if (Refus == TRefusNombre::Aucun) return;
    // A key that has no place in a number is told as the text it would give.
    if (Refus == TRefusNombre::Caractere) Refus = TRefusNombre::PasUnNombre;
    MessageDlg(MessageRefusNombre(Refus, Texte, Regle), TMsgDlgType::mtWarning, mbOK);
}

void DireRefusNombre(TRefusNombre Refus, const QString& Texte, const TRegleNombre& Regle)
{
    if (Refus == TRefusNombre::Aucun) return;
    if (Refus == TRefusNombre::Caractere) Refus = TRefusNombre::PasUnNombre;
    if (Regle.Dire) Regle.Dire(Refus, Texte);
    else DireRefusNombreParDefaut(Refus, Texte, Regle);
}

TValidateurNombre::TValidateurNombre(double Bas, double Haut, int Decimales, QObject* parent) : QValidator(parent)
{
    Regle.Bas = Bas;
    Regle.Haut = Haut;
    Regle.Decimales = Decimales;
}

QValidator::State TValidateurNombre::validate(QString& input, int&) const
{
    double v = 0;
    switch (JugerNombre(input, Regle, v)) {
    case TRefusNombre::Aucun: return Acceptable;
    case TRefusNombre::EnCours: return Intermediate;
    default: return Invalid;
    }
}

// ---------------------------------------------------------------------------------------------

TGardeNombre::TGardeNombre(QWidget* Champ, const TRegleNombre& Regle) : QObject(Champ), champ_(Champ), regle_(Regle)
{
    setObjectName(QStringLiteral("TGardeNombre"));
    Champ->installEventFilter(this);
    if (QLineEdit* l = Ligne()) {
        avant_ = l->text();
        // A text the program sets (a value loaded, a field reset) is what the field holds before
        // the user types: a refusal gives it back.
        connect(l, &QLineEdit::textChanged, this, [this, l](const QString& t) {
            if (!l->isModified()) avant_ = t;
        });
    }
}

TGardeNombre* TGardeNombre::De(const QWidget* Champ)
{
    return Champ ? Champ->findChild<TGardeNombre*>(QStringLiteral("TGardeNombre"), Qt::FindDirectChildrenOnly) : nullptr;
}

namespace {

// The field's caption as its form shows it (a label whose buddy it is, or its row's label in a
// form layout), without its "&" or its final colon; empty when it has none.
QString NomDuChamp(QWidget* champ)
{
    QWidget* parent = champ->parentWidget();
    if (!parent) return QString();
    const auto nettoyer = [](QString t) {
        t.remove(QLatin1Char('&'));
        t = t.trimmed();
        while (t.endsWith(QLatin1Char(':'))) t = t.chopped(1).trimmed();
        return t;
    };
    for (QLabel* l : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->buddy() == champ) return nettoyer(l->text());
    std::function<QString(QLayout*)> chercher = [&](QLayout* layout) -> QString {
        if (!layout) return QString();
        if (auto* f = qobject_cast<QFormLayout*>(layout))
            if (auto* l = qobject_cast<QLabel*>(f->labelForField(champ))) return nettoyer(l->text());
        for (int i = 0; i < layout->count(); ++i)
            if (const QString n = chercher(layout->itemAt(i)->layout()); !n.isEmpty()) return n;
        return QString();
    };
    return chercher(parent->layout());
}

} // namespace

TRegleNombre TGardeNombre::Regle() const
{
    TRegleNombre r = regle_;
    if (r.Nom.isEmpty()) r.Nom = NomDuChamp(champ_);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(champ_)) {
        r.Bas = d->minimum();
        r.Haut = d->maximum();
        r.Decimales = d->decimals();
    } else if (auto* s = qobject_cast<QSpinBox*>(champ_)) {
        r.Bas = s->minimum();
        r.Haut = s->maximum();
        r.Decimales = 0;
    }
    return r;
}

QLineEdit* TGardeNombre::Ligne() const
{
    if (auto* l = qobject_cast<QLineEdit*>(champ_)) return l;
    return champ_->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void TGardeNombre::Reprendre()
{
    QLineEdit* l = Ligne();
    if (!l) return;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(champ_)) {
        // The spin box takes the value of the text shown again, when it holds one.
        l->setText(avant_);
        QString t = avant_;
        int pos = 0;
        if (s->validate(t, pos) == QValidator::Acceptable) s->interpretText();
        s->selectAll();
        return;
    }
    l->setText(avant_);
    l->selectAll();
}

void TGardeNombre::Refuser(TRefusNombre Refus, const QString& Texte, bool Rogner)
{
    if (Refus == TRefusNombre::Caractere) Refus = TRefusNombre::PasUnNombre;
    // The field shows again what it showed, then the refusal is told: the box opens over a field
    // that holds a value, which losing the focus to it leaves as it is.
    Reprendre();
    const QPointer<QWidget> champ(champ_);
    DireRefusNombre(Refus, Rogner ? Texte.trimmed() : Texte, Regle());
    if (champ && champ->isVisible() && champ->isEnabled()) {
        champ->setFocus();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(champ.data())) s->selectAll();
        else if (auto* l = qobject_cast<QLineEdit*>(champ.data())) l->selectAll();
    }
}

bool TGardeNombre::Valider(double& Valeur)
{
    QLineEdit* l = Ligne();
    const QString texte = l ? l->text() : QString();
    const TRefusNombre r = JugerNombre(texte, Regle(), Valeur);
    if (r == TRefusNombre::Aucun) return true;
    Refuser(r == TRefusNombre::Caractere ? TRefusNombre::PasUnNombre : r, texte);
    return false;
}

void TGardeNombre::Quitter(Qt::FocusReason Raison)
{
    // Only a spin box: a line edit may be left empty, or on its way, for its form's save to judge.
    auto* s = qobject_cast<QAbstractSpinBox*>(champ_);
    QLineEdit* l = Ligne();
    if (!s || !l || s->isReadOnly() || !s->isEnabled()) return;
    // Left by the user (a Tab, a click elsewhere, a shortcut), not by a window opening over it.
    if (Raison != Qt::TabFocusReason && Raison != Qt::BacktabFocusReason && Raison != Qt::MouseFocusReason &&
        Raison != Qt::ShortcutFocusReason)
        return;
    const QString texte = l->text();
    double v = 0;
    const TRefusNombre r = JugerNombre(texte, Regle(), v);
    if (r == TRefusNombre::Aucun) return;
    // The spin box takes back its former value as the focus leaves it: said, once the focus has
    // gone where the user sent it (no box opens in the middle of his click), and the field shows
    // that value again, selected for a new try.
    QTimer::singleShot(0, this, [this, r, texte] { Refuser(r, texte); });
}

bool TGardeNombre::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != champ_) return false;
    if (event->type() == QEvent::FocusIn) {
        if (QLineEdit* l = Ligne()) avant_ = l->text();
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        Quitter(static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    QLineEdit* l = Ligne();
    if (!l || l->isReadOnly() || !champ_->isEnabled()) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const TRegleNombre regle = Regle();
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        double v = 0;
        const TRefusNombre r = JugerNombre(l->text(), regle, v);
        if (r == TRefusNombre::Aucun) return false;
        Refuser(r, l->text());
        return true;  // the Enter is spent: no default button saves a value refused
    }
    // A key that replaces or empties the whole text, or that is typed into an emptied field,
    // starts a value: what a refusal then gives back is the text before it.
    const TFrappeNombre f = LireFrappeNombre(*l, *k);
    if (f.Commence) avant_ = l->text();
    if (!f.Insere) return false;
    TRefusNombre r = JugerFrappeNombre(f, regle);
    if (r == TRefusNombre::Aucun || r == TRefusNombre::EnCours) return false;
    if (f.Colle) {
        Refuser(r, f.Apres);
        return true;
    }
    // A key that has no place in the number (a separator in a whole number, a letter, a blank, a
    // second separator, a sign after a digit) is refused in words as the value it would give, as a
    // grid's cell refuses it: left out with the next keys going in, it would make another number
    // ("1e9" would be 19, "12,5" hours 125). Named as typed, a blank at its end too.
    const QChar c = f.Insertion.at(0);
    if (EstSeparateurDecimal(c) && regle.Decimales <= 0) r = TRefusNombre::Decimales;
    else if (r == TRefusNombre::Caractere) r = TRefusNombre::PasUnNombre;
    Refuser(r, f.Apres, false);
    return true;
}

// ---------------------------------------------------------------------------------------------

TChampEntier::TChampEntier(QWidget* parent, const QString& Nom) : QSpinBox(parent)
{
    TRegleNombre r;
    r.Nom = Nom;
    new TGardeNombre(this, r);
}

TChampReel::TChampReel(QWidget* parent, const QString& Nom) : QDoubleSpinBox(parent)
{
    TRegleNombre r;
    r.Nom = Nom;
    new TGardeNombre(this, r);
}

QString TChampReel::Local(QString text) const
{
    const QString local = locale().decimalPoint();
    for (QChar& c : text)
        if (EstSeparateurDecimal(c)) c = local.at(0);
    return text;
}

QValidator::State TChampReel::validate(QString& input, int& pos) const
{
    QString t = Local(input);
    const QValidator::State s = QDoubleSpinBox::validate(t, pos);
    if (s != QValidator::Invalid) input = t;
    return s;
}

double TChampReel::valueFromText(const QString& text) const
{
    return QDoubleSpinBox::valueFromText(Local(text));
}

TChampNombre::TChampNombre(QWidget* parent, double Bas, double Haut, int Decimales, const QString& Nom) : QLineEdit(parent)
{
    validateur_ = new TValidateurNombre(Bas, Haut, Decimales, this);
    validateur_->Regle.Nom = Nom;
    setValidator(validateur_);
    garde_ = new TGardeNombre(this, validateur_->Regle);
}

TRegleNombre TChampNombre::Regle() const
{
    return garde_->Regle();
}

void TChampNombre::SetRegle(const TRegleNombre& Regle)
{
    validateur_->Regle = Regle;
    garde_->SetRegle(Regle);
}

void TChampNombre::SetMaximum(double Haut)
{
    TRegleNombre r = Regle();
    r.Haut = Haut;
    SetRegle(r);
}

TRefusNombre TChampNombre::Juger(double& Valeur) const
{
    return JugerNombre(text(), Regle(), Valeur);
}

bool TChampNombre::Valider(double& Valeur)
{
    return garde_->Valider(Valeur);
}

void TChampNombre::Reprendre()
{
    garde_->Reprendre();
}
