#include "settings_panel.h"

#include <QSignalBlocker>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "length_texts.h"
#include "number_text.h"

namespace talvor {
namespace {

QString numberText(double value) {
    char text[kNumberTextSize];
    // formatNumber returns the length it wrote, which is passed on so that no closing zero is
    // needed.
    return QString::fromLatin1(text, static_cast<int>(formatNumber(value, text)));
}

std::string utf8(const QLineEdit* edit) { return edit->text().toStdString(); }

// The order here is the order of the boxes in the grid. The names are shown as they stand, without
// translation.
constexpr std::array<std::pair<CurveKind, const char*>, 7> kKindLabels = {{
    {CurveKind::Line, "LINE"},
    {CurveKind::LwPolyline, "LWPOLYLINE"},
    {CurveKind::Polyline, "POLYLINE"},
    {CurveKind::Arc, "ARC"},
    {CurveKind::Circle, "CIRCLE"},
    {CurveKind::Ellipse, "ELLIPSE"},
    {CurveKind::Spline, "SPLINE"},
}};

}  // namespace

QString problemText(const FieldFault& fault) {
    switch (fault.problem) {
        case FieldProblem::NotNumber: return SettingsPanel::tr("Not a number.");
        case FieldProblem::NotPositive: return SettingsPanel::tr("Must be above 0.");
        case FieldProblem::Negative: return SettingsPanel::tr("Must be at least 0.");
        case FieldProblem::Falling: return SettingsPanel::tr("Must not be below the threshold before it.");
        case FieldProblem::BelowGap: return SettingsPanel::tr("Must be at least the bridge width plus the kerf.");
        case FieldProblem::TooSmall:
            if (fault.field == OptionField::Spacing) {
                return SettingsPanel::tr("Too small: must be more than width + kerf = %1.").arg(numberText(fault.bound));
            }
            return SettingsPanel::tr("Too small: at least %1.").arg(numberText(fault.bound));
        case FieldProblem::TooLarge: return SettingsPanel::tr("Too large: at most %1.").arg(numberText(fault.bound));
        case FieldProblem::OutOfRange: return SettingsPanel::tr("Must be at least 0 and below 180.");
        case FieldProblem::EmptyName: return SettingsPanel::tr("A layer name is empty.");
        case FieldProblem::NotClasses:
            return SettingsPanel::tr("A class cannot be read: a size is W×H (as 100x50) or an area, its bridges 0 "
                                     "to 4, its width empty or above 0; at most five classes.");
    }
    return SettingsPanel::tr("Not valid.");
}

SettingsPanel::SettingsPanel(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    rule_ = new QComboBox(this);
    rule_->setObjectName(QStringLiteral("rule"));
    rule_->addItem(tr("By length"));
    rule_->addItem(tr("By part size"));
    rule_->setToolTip(tr("By length: a contour's bridges come from the thresholds on its length. By part size: from "
                         "the first size class the part it bounds fits, on its straight stretches, spread round it; a "
                         "part larger than every class, and a path that bounds no part, get none."));
    rule_->setAccessibleName(tr("Rule"));
    form->addRow(tr("Rule"), rule_);
    connect(rule_, &QComboBox::currentIndexChanged, this, [this] {
        showRule();
        classesEdited(rule_->currentIndex() == 1 ? tr("Rule: By part size") : tr("Rule: By length"));
    });
    sizes_ = addClasses(form, tr("Part sizes"),
                        tr("Checked in turn: a part whose box, sides as drawn, is at most W by H (or whose area is at "
                           "most the one given) gets the class's bridges, of its width (empty: the Bridge width)."),
                        OptionField::Sizes);
    holeSizes_ = addClasses(form, tr("Hole sizes"),
                            tr("The classes of holes, alike. None: a hole's slug falls free."), OptionField::HoleSizes);
    unit_ = new QComboBox(this);
    unit_->setObjectName(QStringLiteral("unit"));
    unit_->addItem(tr("mm"));
    unit_->addItem(tr("in"));
    unit_->addItem(tr("drawing units"));
    unit_->setToolTip(tr("The unit the lengths are typed in; they go into each drawing's own units by its $INSUNITS. "
                         "Drawing units: as the drawing has them, as the design's window takes them."));
    unit_->setAccessibleName(tr("Unit"));
    form->addRow(tr("Unit"), unit_);
    connect(unit_, &QComboBox::currentIndexChanged, this, &SettingsPanel::unitChosen);
    addField(form, OptionField::Width, tr("Bridge width"), tr("The length of cut every bridge leaves standing."), true);
    for (int k = 1; k <= 5; ++k) {
        addField(form, static_cast<OptionField>(static_cast<int>(OptionField::Threshold1) + k - 1),
                 tr("Threshold %1").arg(k),
                 tr("A contour at least this long (and shorter than the next threshold) gets %n bridge(s).", "", k),
                 true);
    }
    addField(form, OptionField::Edge, tr("Edge distance"),
             tr("How far the outer bridges' middles sit from an open contour's ends."), true);
    addKinds(form);
    contours_ = addSwitch(form, tr("Join contours"),
                          tr("Entities of one layer that meet end to end are bridged as one contour, by its whole length."));
    addField(form, OptionField::JoinTolerance, tr("Join tolerance"),
             tr("How close two ends must be to meet. Empty: a millionth of the drawing's size."), true);
    addField(form, OptionField::Kerf, tr("Kerf"),
             tr("The beam's width: every gap is widened by it, so that the bridge width stays standing."), true);
    addField(form, OptionField::Spacing, tr("Spacing"),
             tr("A contour gets at least its length divided by this many bridges, spread evenly. Empty: off."), true);
    addField(form, OptionField::MinLength, tr("Minimum length"),
             tr("Contours shorter than this get no bridge. Empty: threshold 1 decides."), true);
    addField(form, OptionField::CornerClearance, tr("Corner clearance"),
             tr("No gap comes closer than this to a corner; a bridge moves along its stretch or is left out. "
                "Empty: off."),
             true);
    addField(form, OptionField::CornerAngle, tr("Corner angle"),
             tr("How many degrees the direction must turn by to make a corner."), false);
    fields_.at(OptionField::CornerAngle).unit->setText(tr("degrees"));
    holes_ = new QComboBox(this);
    holes_->addItem(tr("Bridge them"));
    holes_->addItem(tr("Skip them"));
    holes_->setToolTip(tr("Skip: a closed contour inside another (a hole) gets no bridge, so its slug falls free."));
    holes_->setAccessibleName(tr("Holes"));
    form->addRow(tr("Holes"), holes_);
    connect(holes_, &QComboBox::currentIndexChanged, this, &SettingsPanel::edited);
    addField(form, OptionField::Layers, tr("Layers"),
             tr("Bridge only these layers: names separated by commas; * and ? are wildcards; case does not matter. "
                "Empty: every layer."),
             false);
    addField(form, OptionField::ExcludedLayers, tr("Excluded layers"),
             tr("Bridge no geometry of these layers: names separated by commas, with * and ?."), false);
    blocks_ = addSwitch(form, tr("Bridge blocks"),
                        tr("Also bridge the block definitions model space inserts, each once in its own coordinates."));
    setUnitText(tr("units"));
    setTexts(OptionTexts{});
}

// A small table of size classes, a row each (Size, Bridges, Width), with buttons to add and remove one.
QTableWidget* SettingsPanel::addClasses(QFormLayout* form, const QString& label, const QString& tip, OptionField which) {
    auto* table = new QTableWidget(0, 3, this);
    table->setObjectName(which == OptionField::Sizes ? QStringLiteral("sizes") : QStringLiteral("holeSizes"));
    table->setHorizontalHeaderLabels({tr("Size"), tr("Bridges"), tr("Width")});
    table->horizontalHeaderItem(0)->setToolTip(tr("W×H, as 100x50 (the longer side against the larger number), or an area"));
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setToolTip(tip);
    table->setAccessibleName(label);
    // Room for every class, five at most, without scrolling.
    const int rows = which == OptionField::Sizes ? 5 : 3;
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                          rows * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth());
    auto* add = new QPushButton(tr("Add class"), this);
    auto* remove = new QPushButton(tr("Remove class"), this);
    add->setObjectName(table->objectName() + QStringLiteral("Add"));
    remove->setObjectName(table->objectName() + QStringLiteral("Remove"));
    auto* problem = new QLabel(this);
    problem->setStyleSheet(QStringLiteral("color: #c00000;"));
    problem->setWordWrap(true);
    problem->hide();
    classProblems_[which] = problem;
    auto* row = new QWidget(this);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(table);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(problem);
    form->addRow(label, row);
    connect(add, &QPushButton::clicked, this, [this, table] {
        if (table->rowCount() >= 5) return;
        const QSignalBlocker quiet(table);
        const int at = table->rowCount();
        table->insertRow(at);
        table->setItem(at, 0, new QTableWidgetItem(QStringLiteral("100x100")));
        table->setItem(at, 1, new QTableWidgetItem(QStringLiteral("1")));
        table->setItem(at, 2, new QTableWidgetItem(QString()));
        classesEdited(tr("Add size class"));
    });
    connect(remove, &QPushButton::clicked, this, [this, table] {
        const int at = table->currentRow() >= 0 ? table->currentRow() : table->rowCount() - 1;
        if (at < 0) return;
        {
            const QSignalBlocker quiet(table);
            table->removeRow(at);
        }
        classesEdited(tr("Remove size class"));
    });
    connect(table, &QTableWidget::cellChanged, this, [this] { classesEdited(tr("Edit size class")); });
    return table;
}

// A table's rows as classes are typed: "100x50:2@1.5", separated by commas.
std::string SettingsPanel::classesText(const QTableWidget* table) {
    QStringList classes;
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto cell = [&](int column) {
            const QTableWidgetItem* item = table->item(row, column);
            return item ? item->text().trimmed().replace(QChar(0x00D7), QLatin1Char('x')) : QString();
        };
        QString one = cell(0) + QLatin1Char(':') + cell(1);
        if (!cell(2).isEmpty()) one += QLatin1Char('@') + cell(2);
        classes << one;
    }
    return classes.join(QLatin1Char(',')).toStdString();
}

void SettingsPanel::setClasses(QTableWidget* table, const std::string& text) {
    const QSignalBlocker quiet(table);
    table->setRowCount(0);
    for (const QString& one : QString::fromStdString(text).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int at = table->rowCount();
        table->insertRow(at);
        const QString size = one.section(QLatin1Char(':'), 0, 0);
        const QString rest = one.section(QLatin1Char(':'), 1);
        table->setItem(at, 0, new QTableWidgetItem(size));
        table->setItem(at, 1, new QTableWidgetItem(rest.section(QLatin1Char('@'), 0, 0)));
        table->setItem(at, 2, new QTableWidgetItem(rest.section(QLatin1Char('@'), 1)));
    }
}

void SettingsPanel::classesEdited(const QString& what) {
    const OptionTexts before = shown_;
    shown_ = texts();
    if (shown_ == before) return;
    emit ruleChanged(before, shown_, what);
}

// The size classes count only by part size; the thresholds only by length.
void SettingsPanel::showRule() {
    const bool bySize = rule_->currentIndex() == 1;
    for (QTableWidget* table : {sizes_, holeSizes_}) table->setEnabled(bySize);
    for (int k = 0; k < 5; ++k) field(static_cast<OptionField>(static_cast<int>(OptionField::Threshold1) + k))->setEnabled(!bySize);
}

void SettingsPanel::addField(QFormLayout* form, OptionField which, const QString& label, const QString& tip,
                             bool length) {
    // Field only points at the widgets, which belong to their Qt parents, so it can be copied into
    // the map freely.
    Field field;
    field.edit = new QLineEdit(this);
    field.edit->setToolTip(tip);
    field.edit->setAccessibleName(label);
    field.unit = new QLabel(this);
    field.problem = new QLabel(this);
    field.problem->setStyleSheet(QStringLiteral("color: #c00000;"));
    field.problem->setWordWrap(true);
    // A hidden label takes no room in the layout; mark() shows it when there is a reason to give.
    field.problem->hide();
    field.tip = tip;
    // The form takes one widget per row, so the edit, its unit and the problem line beneath them
    // are wrapped in one.
    auto* row = new QWidget(this);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(field.edit, 1);
    line->addWidget(field.unit);
    column->addLayout(line);
    column->addWidget(field.problem);
    form->addRow(label, row);
    // setUnitText later picks out the length fields by this property.
    if (length) field.unit->setProperty("length", true);
    // textEdited fires for the user's typing but not for setText, unlike textChanged.
    connect(field.edit, &QLineEdit::textEdited, this, &SettingsPanel::edited);
    connect(field.edit, &QLineEdit::returnPressed, this, &SettingsPanel::applied);
    // emplace keeps an existing entry, so a field added twice would leave its second set of
    // widgets out of reach of the lookups.
    fields_.emplace(which, field);
}

void SettingsPanel::addKinds(QFormLayout* form) {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    int at = 0;
    for (const auto& [kind, name] : kKindLabels) {
        auto* check = new QCheckBox(QString::fromLatin1(name), box);
        check->setToolTip(tr("Bridge entities of this kind. An open one follows the thresholds on its length; a "
                             "closed one gets its bridges evenly around its perimeter."));
        // Two boxes to a row: the seventh, with at = 6, goes to row 3, column 0.
        grid->addWidget(check, at / 2, at % 2);
        ++at;
        kinds_.emplace(kind, check);
        // toggled also fires when code changes the box, which is why setTexts has to silence the
        // panel.
        connect(check, &QCheckBox::toggled, this, &SettingsPanel::edited);
    }
    form->addRow(tr("Kinds"), box);
}

QCheckBox* SettingsPanel::addSwitch(QFormLayout* form, const QString& label, const QString& tip) {
    auto* check = new QCheckBox(label, this);
    check->setToolTip(tip);
    // The box shows the label itself, so the label column stays empty.
    form->addRow(QString(), check);
    connect(check, &QCheckBox::toggled, this, &SettingsPanel::edited);
    return check;
}

void SettingsPanel::setUnitText(const QString& unit) {
    drawingUnit_ = unit;
    showUnit();
}

// The chosen unit beside every length, or the drawing's own.
void SettingsPanel::showUnit() {
    const QString unit = unit_->currentIndex() == 2 ? drawingUnit_ : unit_->currentText();
    for (auto& [which, field] : fields_) {
        if (field.unit->property("length").toBool()) field.unit->setText(unit);
    }
}

std::optional<double> SettingsPanel::millimetresPer(int unitIndex) const {
    switch (unitIndex) {
        case 0: return 1.0;
        case 1: return millimetresIn(LengthUnit::Inch);
        default: return drawingMillimetres_;
    }
}

// The lengths keep what they measure: 2 mm become 0.0787401574803 in.
void SettingsPanel::unitChosen(int index) {
    OptionTexts after = texts();
    OptionTexts before = after;
    {
        const QSignalBlocker quiet(unit_);
        unit_->setCurrentIndex(unitIndex_);
        before = texts();
        unit_->setCurrentIndex(index);
    }
    const std::optional<double> from = millimetresPer(unitIndex_);
    const std::optional<double> to = millimetresPer(index);
    if (from && to && *from != *to) after = lengthsTimes(after, *from / *to);
    unitIndex_ = index;
    showUnit();
    emit unitChanged(before, after);
}

OptionTexts SettingsPanel::texts() const {
    OptionTexts t;
    t.bridge.width = utf8(field(OptionField::Width));
    for (int k = 0; k < 5; ++k) {
        t.bridge.thresholds[static_cast<std::size_t>(k)] =
            utf8(field(static_cast<OptionField>(static_cast<int>(OptionField::Threshold1) + k)));
    }
    t.bridge.edge = utf8(field(OptionField::Edge));
    t.bridge.kerf = utf8(field(OptionField::Kerf));
    t.kinds = CurveKinds();
    for (const auto& [kind, check] : kinds_) {
        if (check->isChecked()) t.kinds.add(kind);
    }
    t.contours = contours_->isChecked();
    t.joinTolerance = utf8(field(OptionField::JoinTolerance));
    t.spacing = utf8(field(OptionField::Spacing));
    t.minLength = utf8(field(OptionField::MinLength));
    t.cornerClearance = utf8(field(OptionField::CornerClearance));
    t.cornerAngle = utf8(field(OptionField::CornerAngle));
    t.skipHoles = holes_->currentIndex() == 1;
    t.layers = utf8(field(OptionField::Layers));
    t.excludedLayers = utf8(field(OptionField::ExcludedLayers));
    t.blocks = blocks_->isChecked();
    t.unit = unit_->currentIndex() == 0   ? std::optional(LengthUnit::Millimetre)
             : unit_->currentIndex() == 1 ? std::optional(LengthUnit::Inch)
                                          : std::nullopt;
    t.rule = rule_->currentIndex() == 1 ? BridgeRule::Size : BridgeRule::Length;
    t.sizes = classesText(sizes_);
    t.holeSizes = classesText(holeSizes_);
    return t;
}

// Set, not typed: the panel says nothing of it.
void SettingsPanel::setTexts(const OptionTexts& t) {
    const QSignalBlocker quiet(this);
    const auto set = [this](OptionField which, const std::string& text) {
        field(which)->setText(QString::fromStdString(text));
    };
    set(OptionField::Width, t.bridge.width);
    for (int k = 0; k < 5; ++k) {
        set(static_cast<OptionField>(static_cast<int>(OptionField::Threshold1) + k),
            t.bridge.thresholds[static_cast<std::size_t>(k)]);
    }
    set(OptionField::Edge, t.bridge.edge);
    set(OptionField::Kerf, t.bridge.kerf);
    for (const auto& [kind, check] : kinds_) check->setChecked(t.kinds.has(kind));
    contours_->setChecked(t.contours);
    set(OptionField::JoinTolerance, t.joinTolerance);
    set(OptionField::Spacing, t.spacing);
    set(OptionField::MinLength, t.minLength);
    set(OptionField::CornerClearance, t.cornerClearance);
    set(OptionField::CornerAngle, t.cornerAngle);
    holes_->setCurrentIndex(t.skipHoles ? 1 : 0);
    set(OptionField::Layers, t.layers);
    set(OptionField::ExcludedLayers, t.excludedLayers);
    blocks_->setChecked(t.blocks);
    {
        const QSignalBlocker quietUnit(unit_);
        unit_->setCurrentIndex(!t.unit ? 2 : *t.unit == LengthUnit::Inch ? 1 : 0);
    }
    unitIndex_ = unit_->currentIndex();
    {
        const QSignalBlocker quietRule(rule_);
        rule_->setCurrentIndex(t.rule == BridgeRule::Size ? 1 : 0);
    }
    setClasses(sizes_, t.sizes);
    setClasses(holeSizes_, t.holeSizes);
    showRule();
    showUnit();
    shown_ = texts();
}

// An empty problem clears the mark. The plain tooltip is kept in f.tip, so the reason can be put
// before it and taken away again without piling up.
void SettingsPanel::mark(OptionField which, const QString& problem) {
    Field& f = fields_.at(which);
    f.edit->setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("QLineEdit { border: 2px solid #c00000; }"));
    f.edit->setToolTip(problem.isEmpty() ? f.tip : problem + QStringLiteral("\n\n") + f.tip);
    f.problem->setText(problem);
    f.problem->setVisible(!problem.isEmpty());
}

OptionCheck SettingsPanel::check() {
    OptionCheck result = checkOptionTexts(texts());
    for (auto& [which, field] : fields_) mark(which, {});
    for (auto& [which, label] : classProblems_) label->hide();
    for (const FieldFault& fault : result.faults) {
        if (const auto classes = classProblems_.find(fault.field); classes != classProblems_.end()) {
            classes->second->setText(problemText(fault));
            classes->second->show();
        } else {
            mark(fault.field, problemText(fault));
        }
    }
    return result;
}

}  // namespace talvor
