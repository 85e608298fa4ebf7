/*
 * Implements TRowPrinter, which draws one printed channel row as a stack of framed blocks. The
 * constructor fixes the font, and from it the text height h_ and the line step L_. Each cell moves
 * x_ right by its width, and EndBlock or an object list moves top_ down and brings x_ back to the
 * left edge. PrintListHeading builds the object-list headings from the kind, the list type and the
 * combine code. Ref and Operand resolve channel ids through the channel's own application and fit
 * the result to a cell width.
 */
#include "reports/ChannelRowPrinter.h"

#include "model/Channel.h"
#include "model/ChannelOwner.h"
#include "model/ObjectList.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"

#include <array>

namespace vexa {

namespace {

// The name cell and the label part of an object-list cell each take 25% of the table width.
constexpr int NameCellPercent = 25;
constexpr int ListLabelPercent = 25;

// The kind-specific headings take precedence. ECNT renames activating to increasing and locking to
// decreasing, and ECNT, TMR, HCNT and MEM rename blocking to resetting. Otherwise the table is
// indexed directly by the list-type value, and a value of 7 or more gives an empty heading.
const char* ListHeadingText(uint8_t kind, uint8_t listType)
{
    static constexpr std::array<const char*, 7> Headings = {
        " Controlling objects + ", " Limiting objects + ", " Controlling objects - ", " Limiting objects - ",
        " Activating objects ",    " Blocking objects ",    " Locking objects ",
    };
    if (listType == oltActivating && kind == ctECNT)
        return " Increasing objects ";
    if (listType == oltBlocking && (kind == ctECNT || kind == ctTMR || kind == ctHCNT || kind == ctMEM))
        return " Resetting objects ";
    if (listType == oltLocking && kind == ctECNT)
        return " Decreasing objects ";
    return listType < Headings.size() ? Headings[listType] : "";
}

// List types up to oltLimitingNeg count as analog. Combine 0 gives "(x)" for an analog list and
// "(and)" for any other. A nonzero code gives "(or)" for a non-analog list, "(MaxOf)" for either
// controlling list and "(MinOf)" for the remaining analog ones.
const char* CombineSuffix(uint8_t listType, uint8_t combine)
{
    const bool analog = listType <= oltLimitingNeg;
    if (combine == 0)
        return analog ? "(x)  " : "(and)  ";
    if (!analog)
        return "(or)  ";
    return listType == oltControllingPos || listType == oltControllingNeg ? "(MaxOf)  " : "(MinOf)  ";
}

} // namespace

std::string PrintListHeading(uint8_t channelKind, uint8_t listType, uint8_t combine)
{
    return std::string(ListHeadingText(channelKind, listType)) + CombineSuffix(listType, combine);
}

// The font is set once, so h_ and L_ stay valid for the whole row. x_ and top_ start at the row's
// top-left corner.
TRowPrinter::TRowPrinter(TPrintCanvas& canvas, const TChannel& channel, int x, int y, int w)
    : canvas_(canvas), channel_(channel), X_(x), Y_(y), W_(w), x_(x), top_(y)
{
    canvas_.SetFont(6);
    h_ = canvas_.TextHeight();
    L_ = LineStep(h_);
}

int TRowPrinter::Percent(int p) const { return CellWidth(W_, p); }

// Only sets the block height. The position moves in EndBlock, which must follow each block, or the
// next block is drawn over it.
void TRowPrinter::BeginBlock(int lines) { H_ = lines * L_; }

void TRowPrinter::EndBlock()
{
    x_ = X_;
    top_ += H_;
}

// Records the cell's left border for ClippedLabel. It draws the labels at the left border,
// advances x_, then right-aligns the values at the new x_. Line k sits at baseline top_ + h_ +
// k·L_.
void TRowPrinter::DrawCell(int width, const std::vector<TCellLine>& lines)
{
    cellLeft_ = x_;
    canvas_.Rectangle(x_, top_, x_ + width, top_ + H_);
    for (size_t k = 0; k < lines.size(); ++k)
        canvas_.TextOut(x_, top_ + h_ + static_cast<int>(k) * L_, lines[k].label);
    x_ += width;
    for (size_t k = 0; k < lines.size(); ++k)
        canvas_.TextOutRight(x_, top_ + h_ + static_cast<int>(k) * L_, lines[k].value);
}

void TRowPrinter::Cell(int percent, const std::vector<TCellLine>& lines) { DrawCell(Percent(percent), lines); }

// The width is whatever remains to the right edge. For example, with X_ = 100, W_ = 1000 and x_ =
// 700 the width is 400.
void TRowPrinter::RestCell(const std::vector<TCellLine>& lines) { DrawCell(X_ + W_ - x_, lines); }

// The clip runs from the last cell's left border to x_, which is its right border after DrawCell.
// It is removed again so later text is not cut.
void TRowPrinter::ClippedLabel(int line, const std::string& text, int bottom)
{
    if (text.empty())
        return;
    canvas_.ClipTo(cellLeft_, top_, x_, bottom);
    canvas_.TextOut(cellLeft_, Baseline(line), text);
    canvas_.NoClip();
}

// The second name starts at the width of the index text, so it lines up under the first name. Each
// line is fitted to the width left to it.
void TRowPrinter::NameCell(bool withUnit)
{
    const int width = Percent(NameCellPercent);
    const QString index = QStringLiteral(" ") + QString::fromStdString(channel_.GetIndexText()) + QStringLiteral(": ");
    QString name1 = QString::fromStdString(channel_.Name1);
    QString name2 = QString::fromStdString(channel_.Name2);
    if (withUnit) {
        name1 += QStringLiteral(" [") + QString::fromStdString(channel_.Unit1) + QStringLiteral("]");
        name2 += QStringLiteral(" [") + QString::fromStdString(channel_.Unit2) + QStringLiteral("]");
    }
    const int offset = canvas_.TextWidth(index);
    canvas_.Rectangle(x_, top_, x_ + width, top_ + H_);
    canvas_.TextOut(x_, top_ + h_, canvas_.FitText(index + name1, width));
    canvas_.TextOut(x_ + offset, top_ + h_ + L_, canvas_.FitText(name2, width - offset));
    x_ += width;
}

// An empty list draws nothing and leaves the position unchanged. Otherwise the list moves top_
// down by its own height and returns x_ to the left edge itself, so no EndBlock is needed.
void TRowPrinter::PrintObjectList(const TObjectListEntry& entry, const std::string& label)
{
    const int n = static_cast<int>(entry.Objects.size());
    if (n == 0)
        return;
    H_ = n * L_;
    const int labelWidth = Percent(ListLabelPercent);
    canvas_.Rectangle(x_, top_, x_ + labelWidth, top_ + H_);
    // The heading ends at the cell's border; a state name too long for the
    // rest of the cell is cut where the heading begins, not written over it.
    const QString heading = QString::fromStdString(PrintListHeading(channel_.Kind, entry.ListType, entry.Combine));
    if ((channel_.MultiState || channel_.Kind == ctSSC || channel_.Kind == ctMSC) && !label.empty()) {
        canvas_.ClipTo(x_, top_, x_ + labelWidth - canvas_.TextWidth(heading), top_ + H_);
        canvas_.TextOut(x_, top_ + h_, " " + label);
        canvas_.NoClip();
    }
    x_ += labelWidth;
    canvas_.TextOutRight(x_, top_ + h_, heading);
    canvas_.Rectangle(x_, top_, X_ + W_, top_ + H_);
    const std::string& separator = canvas_.Locale().DecimalSeparator();
    for (int i = 0; i < n; ++i)
        canvas_.TextOut(x_, top_ + h_ + i * L_,
                        " " + channel_.GetObjectDescription(*entry.Objects[static_cast<size_t>(i)], separator));
    top_ += H_;
    x_ = X_;
}

void TRowPrinter::ListsOverStates(std::initializer_list<uint8_t> listTypes)
{
    // A channel without MultiState gets only state 0, labelled "1". That label is drawn only for
    // the SSC and MSC kinds.
    const int states = channel_.MultiState ? ChannelStateCount : 1;
    for (int state = 0; state < states; ++state)
        for (uint8_t listType : listTypes)
            PrintObjectList(channel_.List(state, listType), std::to_string(state + 1));
}

void TRowPrinter::ListsOfFirstState(std::initializer_list<uint8_t> listTypes)
{
    for (uint8_t listType : listTypes)
        PrintObjectList(channel_.List(0, listType), {});
}

// The line is measured from the row's top Y_, not from top_, and lifted by h_/8. For example, h_ =
// 16 and rowHeight = 80 put it at Y_ + 78.
void TRowPrinter::CloseRow(int rowHeight)
{
    const int y = Y_ + rowHeight - h_ / 8;
    canvas_.Line(X_, y, X_ + W_, y);
}

// Gives nullptr when the channel has no owning application.
const TChannel* TRowPrinter::FindRef(TChannelId id) const
{
    const TChannelOwner* appl = channel_.GetApplInfo();
    return appl ? appl->FindChannel(id) : nullptr;
}

std::string TRowPrinter::Ref(const std::string& prefix, TChannelId id, const std::string& missing, int percent) const
{
    const TChannel* target = FindRef(id);
    if (!target)
        return missing;
    // A percent of 0 fits the text to the space between x_ and the right edge, so the call must
    // come before x_ moves on.
    const int width = percent > 0 ? Percent(percent) : X_ + W_ - x_;
    return canvas_.FitText(QString::fromStdString(prefix + target->GetDisplayName()), width).toStdString();
}

std::string TRowPrinter::Operand(const std::string& prefix, const TValueRec& operand, const std::string& missing,
                                 int percent) const
{
    // A constant is written as prefix plus its decimal value, unfitted. For any other kind, Value
    // is taken as a channel id.
    if (operand.Kind == TValueRec::vkConstant)
        return prefix + std::to_string(operand.Value);
    return Ref(prefix, operand.Value, missing, percent);
}

} // namespace vexa
