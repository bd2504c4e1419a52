// The description of every kind, one block a kind.
// Each block says what the kind's parameter strings mean as a script writes
// them (before the factory's rewrite), its channels, menus and keys.
#include <iterator>

#include "container/codecs.h"
#include "container/kind_description.h"
#include "container/kind_fields.h"
#include "container/parameter_rewrites.h"

namespace kinds {
namespace {

// ---- Shared parts

constexpr FieldDescription kBox[] = {
    Integer("X", "-16777216 .. 16777216", "left edge in the panel, in pixels", -kMaxPosition,
            kMaxPosition),
    Integer("Y", "-16777216 .. 16777216", "top edge in the panel, in pixels", -kMaxPosition,
            kMaxPosition),
    Integer("Width", "0 .. 16384", "width in pixels", 0, kMaxSide),
    Integer("Height", "0 .. 16384", "height in pixels", 0, kMaxSide),
};
// Kinds whose box needs its own explanation, such as Digital and Knob, pair kBox with other words,
// so a change to kBox reaches them too. The span points into the array and copies nothing, which
// is why the field arrays are namespace-scope constants.
constexpr ParameterDescription kPlace =
    Integers("x,y,w,h", "position and size in the panel, in pixels", kBox);

// A missing field reads as 1, so leaving the alignment out gives centred text, not left.
constexpr ChoiceDescription kAlignChoices[] = {{0, "left"}, {1, "centred"}, {2, "right"}};
// The codes name one style each and are not bits to add: 1 + 2 = 3 is underlined, not bold italic.
constexpr ChoiceDescription kFontStyleChoices[] = {
    {0, "plain"}, {1, "bold"}, {2, "italic"}, {3, "underlined"}, {4, "struck out"}};
// The codes start at 1, so a missing border field reads as raised. The fields that use this table
// take 0 as no frame, and it has no entry here because it names no look.
constexpr ChoiceDescription kFrameChoices[] = {
    {1, "raised"}, {2, "sunken"}, {3, "raised outside, sunken inside"}};

// Choice() leaves min and max unbounded, so what happens outside 0 .. 2 is told by the range words
// alone. "12,1,0" reads as 12 points, centred, plain; "12" alone reads as 12,1,1, which is centred
// and bold.
constexpr FieldDescription kFont[] = {
    Integer("FontSize", "1 and more", "the text's size in points"),
    Choice("Align", kAlignChoices, "0 .. 2; other: no text", "where the text sits"),
    Choice("FontStyle", kFontStyleChoices, "0 .. 4", "the text's style"),
};
// COMBOX and Font do not use this one: COMBOX has a fourth field after the style, and Font places
// its text along a direction that can be turned.
constexpr ParameterDescription kFontParameter =
    Integers("size,align,font style", "the text's font", kFont);

// The limit stands twice, as kCommandLength in the field's max and as 63 in the range words, so a
// new length has to be written in both. EDIT, Knob, RSwitch and ScrollBar wrap the same field in
// words that say when their command runs.
constexpr FieldDescription kCommandField[] = {
    Text("Command", kCommandLength, "0 .. 63 characters",
         "run in the base workspace when the user operates the instrument"),
};
// The codec takes the whole string as one field, so commas inside a command belong to the command
// and do not split it.
constexpr ParameterDescription kCommand =
    TextParameter("command", "the command (at most 63 characters)", kCommandField);

// Setting the state runs no command, so a script that sets it must itself do whatever the command
// would have done.
constexpr ChannelDescription kStateChannels[] = {
    {ChannelMethod::kGetValue, "any", "the state"},
    {ChannelMethod::kSetValue, "any",
     "the state becomes v truncated toward zero; repaints; runs no command"},
};
// Indices count from 0. With N = 3, setting 2.9 selects index 2, the last item, while setting 3 is
// accepted and leaves nothing visibly selected.
constexpr ChannelDescription kIndexChannels[] = {
    {ChannelMethod::kGetValue, "any", "the selected index"},
    {ChannelMethod::kSetValue, "any",
     "selects v truncated toward zero, not checked against N (outside 0 … N − 1 nothing visible "
     "is selected); repaints; runs no command"},
};

// ---- Button

constexpr FieldDescription kButtonLabel[] = {
    Text("Label", kParameterLength, "0 .. 255 characters",
         "the text before the last '/' shows in state 0, after it in state 1"),
};
// The codes run without a gap from 0 to 6. The range words of kButtonLook and the "seven looks" in
// Button's summary repeat that count and have to follow a new style.
constexpr ChoiceDescription kButtonStyles[] = {
    {0, "toggle"}, {1, "push"},           {2, "standing rocker"}, {3, "lying rocker"},
    {4, "key"},    {5, "standing lever"}, {6, "lying lever"},
};
// The shading amount wraps, so a larger number is not always a deeper shade: 5 gives 250, but 6
// gives 300 modulo 256 = 44. In the row's example the face 6316128 is outside the palette and
// reads as 0x606060, a grey.
constexpr FieldDescription kButtonLook[] = {
    Choice("Style", kButtonStyles, "0 .. 6; above 6 only the background", "the look"),
    Colour("FaceColor", "the face colour"),
    Colour("TextColor", "colour of the label, lever and knob"),
    Integer("Shade", "any; the amount is 50 x shade modulo 256", "depth of the shading"),
};
// The place in this array is the parameter's number: entry 0 is p1, entry 4 is p5, and FieldPlace
// counts the same way. Moving an entry would describe a different caller string.
constexpr ParameterDescription kButtonParameters[] = {
    kPlace,
    kFontParameter,
    TextParameter("off text/on text",
                  "the label: the text before the last `/` in state 0, after it in state 1; "
                  "without `/` the whole text in both (`a/b/c` shows `a/b` and `c`)",
                  kButtonLabel),
    Integers("style,face,text colour,shade",
             "look, face colour, colour of label, lever and knob, depth of the shading",
             kButtonLook),
    kCommand,
};
// These rows behave like kStateChannels but also name what 0 and 1 mean for a button. Truncation
// toward zero means 0.9 still gives state 0.
constexpr ChannelDescription kButtonChannels[] = {
    {ChannelMethod::kGetValue, "any", "the state: 0 off, 1 on"},
    {ChannelMethod::kSetValue, "any",
     "the state becomes v truncated toward zero (1.9 gives 1), repainted; it runs no command"},
};

// ---- Arrow

constexpr FieldDescription kArrowPlace[] = {
    Integer("X", "-16777216 .. 16777216", "left edge in the panel, in pixels", -kMaxPosition,
            kMaxPosition),
    Integer("Y", "-16777216 .. 16777216", "top edge in the panel, in pixels", -kMaxPosition,
            kMaxPosition),
    Integer("Length", "0 .. 16384", "length along the arrow, in pixels", 0, kMaxSide),
    Integer("Thickness", "0 .. 16384", "size across the arrow, in pixels", 0, kMaxSide),
};
// Both ends share these codes. Since a missing field reads as 1, a p2 of just "12" gives a head at
// each end and, by the last field, a standing arrow.
constexpr ChoiceDescription kArrowHeads[] = {{0, "none"}, {1, "head"}};
// Entry 0 stands for whatever is not 1: an orientation of 2 lies as well.
constexpr ChoiceDescription kArrowOrientations[] = {{0, "lying"}, {1, "standing"}};
// A head code of 2 differs from 0: neither draws a head, but 2 still keeps the room for one.
constexpr FieldDescription kArrowLook[] = {
    Colour("Color", "the arrow's colour"),
    Choice("StartHead", kArrowHeads, "0, 1; other: no head, its room kept",
           "a head at the left (lying) or top (standing)"),
    Choice("EndHead", kArrowHeads, "0, 1; other: no head, its room kept",
           "a head at the right (lying) or bottom (standing)"),
    Choice("Orientation", kArrowOrientations, "1 stands; any other lies", "lying or standing"),
};
// Length and thickness follow the arrow, not the panel: "10,10,100,20" is 100 wide and 20 high
// when lying, but 20 wide and 100 high when standing. Two parameters are described while the
// factory row gives the class one work string, so the two counts need not agree.
constexpr ParameterDescription kArrowParameters[] = {
    Integers("x,y,length,thickness", "position, length along the arrow and size across it",
             kArrowPlace),
    Integers("colour,start head,end head,orientation",
             "the arrow's colour; 1 a head at the left (top), 1 a head at the right (bottom); 0 "
             "lying, 1 standing",
             kArrowLook),
};

// ---- Digital

constexpr FieldDescription kDigitalRange[] = {
    Number("Max", "any", "the upper bound (first: note the order)"),
    Number("Min", "any; above Max it wins", "the lower bound"),
    Number("Step", "any", "what a click adds or takes away"),
    Number("Value", "any", "the number at first"),
};
// With w = 100 the buttons cover columns 82 to 99; column 82 does nothing and 83 to 99 act. In
// "100,0,1,50" the 100 is the maximum, so a script that writes the minimum first swaps the bounds,
// and the larger one then wins as Min.
constexpr ParameterDescription kDigitalParameters[] = {
    Integers("x,y,w,h",
             "position and size; the buttons take the right 18 pixels, of which the leftmost "
             "column does nothing (17 act)",
             kBox),
    kFontParameter,
    Numbers("max,min,step,value", "note the order: the upper bound first", kDigitalRange),
    kCommand,
};
// With a maximum of 100, setting 150 stores 150 and getICValue gives 150 back, so a caller that
// needs the bounds kept must limit v first.
constexpr ChannelDescription kDigitalChannels[] = {
    {ChannelMethod::kGetValue, "any", "the number"},
    {ChannelMethod::kSetValue, "any",
     "stores v exactly, not held to min … max; repaints; runs no command"},
};

// ---- COMBOX

constexpr FieldDescription kComboFont[] = {
    Integer("FontSize", "1 and more", "the text's size in points"),
    Choice("Align", kAlignChoices, "0 .. 2; other: no text", "where the text sits"),
    Choice("FontStyle", kFontStyleChoices, "0 .. 4", "the text's style"),
    Integer("Selected", "0 .. items; above: 0", "the index selected at first, from 0"),
};
// The max field counts the characters of the whole string, not the items. That limit is met first
// for a full list: 255 characters less 31 commas leave 224, or 7 characters for each of 32 items.
constexpr FieldDescription kComboItems[] = {
    TextList("Items", ',', kParameterLength, "up to 32 items of up to 32 characters",
             "the items of the list"),
};
// The selection counts from 0: "10,0,0,2" with the items "10,20,50" starts on 50. A missing
// selection reads as 1, the second item. A one-character text such as "7" gives an empty list, not
// a list of one.
constexpr ParameterDescription kComboParameters[] = {
    kPlace,
    Integers("size,align,font style,selected", "the text's font and the first selection",
             kComboFont),
    TextListParameter("item,item,…",
                      "the items, separated by commas (up to 32, each up to 32 characters; a "
                      "text of fewer than two characters gives no items)",
                      kComboItems),
    kCommand,
};
// Get and set do not speak of the same thing: set takes an index and get returns the item's text
// as a number. With the items 10,20,50, setting 2 makes getICValue return 50, so a value read back
// must not be used as an index.
constexpr ChannelDescription kComboChannels[] = {
    {ChannelMethod::kGetValue, "any",
     "the selected item's text read as a number (0 for a text that is not one: items `Low,High` "
     "always give 0)"},
    {ChannelMethod::kSetValue, "any",
     "selects index v truncated toward zero, not checked (an index with no item shows an empty "
     "field and reads as 0); repaints; runs no command"},
};
// The -1 stands for a run of items whose numbers are the item's place from 1. The menu's number is
// therefore one more than the index setICValue takes: number 3 selects index 2.
constexpr MenuItemDescription kComboMenu[] = {
    {"the drop list", -1, "item k (1 for the first)", "selects it and runs the command"},
    {"the drop list", 0, "the blank last line", "chooses nothing"},
};

// ---- EdgeLine

constexpr ChoiceDescription kEdgeStyles[] = {
    {0, "raised"}, {1, "sunken"}, {2, "bump"}, {3, "etched"}};
// The second field changes its meaning with the first: "0,4" draws four raised bevel rings, while
// "2,4" is a bump whose inner bevel is inset by 4.
constexpr FieldDescription kEdgeLook[] = {
    Choice("Style", kEdgeStyles, "0 .. 3; other: the face colour only", "the frame's look"),
    Integer("Thickness", "0 and more",
            "styles 0, 1: the number of bevel rings; 2, 3: the inner bevel's inset"),
};
// The frame has no command and no channels, so its look comes from these two strings alone.
constexpr ParameterDescription kEdgeLineParameters[] = {
    kPlace,
    Integers("style,thickness", "the frame's look", kEdgeLook),
};

// ---- EDIT

constexpr FieldDescription kEditFont[] = {
    Integer("FontSize", "1 and more", "character height in pixels"),
    Unused("EditUnused2"),
    Integer("Bold", "0 normal, 1 bold (weight 300 x bold + 400)", "the letters' weight"),
};
// The box takes 255 characters at first but getICString returns 253, so a text of full length
// comes back two characters short.
constexpr FieldDescription kEditText[] = {
    Text("Text", kParameterLength, "0 .. 255 characters", "the text at first"),
};
// This entry holds the place of p4. Without it the command would be described as the fourth
// string, although a script passes it as the fifth.
constexpr FieldDescription kEditSpare[] = {
    Text("Spare", kParameterLength, "any", "not used (give '')"),
};
// The weight comes from 300 x bold + 400: 0 gives 400 and 1 gives 700. A missing bold field reads
// as 1, so normal letters need an explicit 0, with the unused field written before it. The command
// has its own words here because it runs on losing the focus, not on a press.
constexpr ParameterDescription kEditParameters[] = {
    kPlace,
    Integers("size,-,bold",
             "character height in pixels, an unused field, 0 normal or 1 bold (weight 300 × bold "
             "+ 400)",
             kEditFont),
    TextParameter("text", "the text at first", kEditText),
    TextParameter("-", "not used (give `''`)", kEditSpare),
    TextParameter("command", "run whenever the box loses the focus (at most 63 characters)",
                  kCommandField),
};
// The text is the box's one state, and the value calls convert to and from it: after setting the
// string `abc`, getICValue gives 0, and after setting the value 0.25 the box shows 0.25. Neither
// set runs the command.
constexpr ChannelDescription kEditChannels[] = {
    {ChannelMethod::kGetString, "any", "the box's text (its first 253 characters)"},
    {ChannelMethod::kSetString, "any", "the box shows s; runs no command"},
    {ChannelMethod::kGetValue, "any",
     "the text read as a number (0 for `abc`; `12.5x` gives 12.5)"},
    {ChannelMethod::kSetValue, "any",
     "the box shows v written without trailing zeros (3, 0.25, -1.5); runs no command"},
};
// The entry box's keys; the last of them are those of every entry box (the
// grid's cells).
constexpr KeyDescription kEditKeys[] = {
    {"return", "notifies the panel; runs no command"},
    {"enter", "as return"},
    {"tab", "nothing"},
    {"left", "moves the caret left"},
    {"right", "moves the caret right"},
    {"home", "moves the caret to the start"},
    {"end", "moves the caret to the end"},
    {"backspace", "deletes the character before the caret"},
    {"delete", "deletes the character after the caret"},
    {"space", "types a space"},
};
// Skips return, enter and tab, and keeps the seven keys from "left" on. The 3 is a place in
// kEditKeys, so a key added before "left" has to raise it, or the grid would list a key its cells
// treat differently.
constexpr std::span<const KeyDescription> kEntryKeys = std::span(kEditKeys).subspan(3);

// ---- GeoButton

constexpr FieldDescription kGeoCaption[] = {
    Text("Caption", kParameterLength, "0 .. 255 characters",
         "before the last '/' in state 0, after it in state 1"),
};
// Codes 11 to 13 bear the same words as AppButton's kinds 0 to 2, and both rows create a
// CICGeoButton. The codes differ by 11, so a number must not be carried from one table to the
// other.
constexpr ChoiceDescription kGeoShapes[] = {
    {0, "box"},           {1, "oval"},        {2, "rounded box"},   {3, "diamond"},
    {4, "slanted box"},   {5, "triangle up"}, {6, "triangle down"}, {7, "triangle right"},
    {8, "triangle left"}, {9, "hexagon"},     {10, "star"},         {11, "pictogram"},
    {12, "pad"},          {13, "keypad"},
};
// The depth wraps at 256: 2 gives 100, and 128 gives 6400 modulo 256 = 0, the same amount as depth
// 0. A missing shape reads as 1, the oval.
constexpr FieldDescription kGeoLook[] = {
    Choice("Shape", kGeoShapes, "0 .. 13; other: nothing drawn", "the button's shape"),
    Colour("FaceColor", "the face colour"),
    Colour("TextColor", "the caption's colour"),
    Integer("Depth", "any; the amount is 50 x depth modulo 256", "depth of the shading"),
};
// Unlike Button, the caption has a rule for states beyond 0 and 1: "Off/On" shows Off in state 0,
// On in state 1 and the full "Off/On" in state 2. kStateChannels lets a script set such a state.
constexpr ParameterDescription kGeoButtonParameters[] = {
    kPlace,
    kFontParameter,
    TextParameter("off text/on text",
                  "the caption: before the last `/` in state 0, after it in state 1, the whole "
                  "text in other states",
                  kGeoCaption),
    Integers("shape,face,text colour,depth",
             "shape code, face colour, caption colour, shading depth (amount 50 × depth modulo "
             "256)",
             kGeoLook),
    kCommand,
};

// ---- AppButton

constexpr FieldDescription kAppGlyph[] = {
    Integer("Glyph", "0 .. 21; other: nothing", "kind 0: the pictogram (a glyph code)"),
};
// The kind decides which other string matters: 0 draws the glyph of p2, while 1 and 2 take their
// content from p4.
constexpr ChoiceDescription kAppKinds[] = {{0, "pictogram"}, {1, "pad"}, {2, "keypad"}};
// The key colour has a use in kind 2 alone, yet it must be written in the other kinds to reach the
// depth: "0,7,0,1" is a pictogram with face 7, an idle 0 and depth 1, an amount of 50.
constexpr FieldDescription kAppLook[] = {
    Choice("Kind", kAppKinds, "0 .. 2", "pictogram button, direction pad or keypad"),
    Colour("FaceColor", "the face colour"),
    Colour("KeyColor", "kind 2: the keys' colour"),
    Integer("Depth", "any; the amount is 50 x depth modulo 256", "depth of the shading"),
};
// One string carries two layouts, so it is described as a text list and not as numbers. For kind 2
// the first label is the third item: "2,2,a,b,c,d" gives two columns and two rows, a and b above c
// and d.
constexpr FieldDescription kAppKeys[] = {
    TextList("Keys", ',', kParameterLength,
             "kind 1: seven glyph codes; kind 2: columns, rows, up to 30 labels",
             "kind 1: centre,top,bottom,upper left,upper right,lower left,lower right glyphs; "
             "kind 2: columns,rows,label,label,..."),
};
// p2 is a single glyph code where Button and GeoButton have their font. For a pad, the text "5,6"
// puts glyph 5 in the centre and 6 at the top, and the five places left out read as 1.
constexpr ParameterDescription kAppButtonParameters[] = {
    kPlace,
    Integers("glyph", "kind 0: the pictogram (a glyph code, [glyphs](../README.md#glyphs))",
             kAppGlyph),
    Integers("kind,face,key colour,depth",
             "0 pictogram, 1 pad, 2 keypad; face colour; kind 2: the keys' colour; shading depth "
             "(amount 50 × depth modulo 256)",
             kAppLook),
    TextListParameter("text",
                      "kind 1: `centre,top,bottom,upper left,upper right,lower left,lower right` "
                      "glyph codes (missing: 1); kind 2: `columns,rows,label,label,…` (labels row "
                      "by row; at most 30 columns and rows are drawn and 30 labels of up to 31 "
                      "characters kept)",
                      kAppKeys),
    kCommand,
};
// The value is not tied to 0 and 1; -1.9 becomes -1, since truncation goes toward zero.
constexpr ChannelDescription kAppButtonChannels[] = {
    {ChannelMethod::kGetValue, "any", "the value"},
    {ChannelMethod::kSetValue, "any",
     "the value becomes v truncated toward zero; repaints; runs no command"},
};

// ---- Gird

constexpr FieldDescription kGridLayout[] = {
    Boolean("ScrollBars", "0 none; any other number: scroll bars", "scroll bars"),
    Integer("Columns", "1 .. 16", "the columns shown", 1, 16),
    Integer("NameWidth", "0 and more", "the width of the row-name column, in pixels"),
    Integer("NameHeight", "0 and more", "the height of the column-name row, in pixels"),
    Integer("RowHeight", "0 and more", "the height of a data row, in pixels"),
    Integer("Rows", "1 .. 16", "the rows shown", 1, 16),
    Integer("FontSize", "1 and more", "the text size"),
};
// More names are kept than can be shown: up to 32, against at most 16 columns. The 255 characters
// of the whole string are a second limit, which long names reach first.
constexpr FieldDescription kGridColumnNames[] = {
    TextList("ColumnNames", ',', kParameterLength, "up to 32 names of up to 31 characters",
             "the column names"),
};
// The names go by place, as the columns' do, and the comma separates them, so a name cannot
// contain one.
constexpr FieldDescription kGridRowNames[] = {
    TextList("RowNames", ',', kParameterLength, "up to 32 names of up to 31 characters",
             "the row names"),
};
// These are numbers described as a text list because a missing width means 80, while a list of
// integers would promise 1. "60,0,100" gives widths of 60, 80 and 100, and a fourth column gets
// 80.
constexpr FieldDescription kGridWidths[] = {
    TextList("ColumnWidths", ',', kParameterLength, "up to 16 numbers; missing or 0: 80",
             "the column widths in pixels"),
};
// The row's example shows how the sizes add up. "1,3,40,22,18,4,9" with no widths needs 40 + 3 x
// 80 + 16 = 296 pixels across, within its 300, and 22 + 4 x 18 + 16 = 110 down, within its 200.
constexpr ParameterDescription kGridParameters[] = {
    kPlace,
    Integers("bars,columns,name width,name height,row height,rows,size",
             "scroll bars (any non-zero value leaves them 16 pixels of room), the columns shown, "
             "the width of the row-name column, the height of the name row, the height of a data "
             "row, the rows shown, the text size",
             kGridLayout),
    TextListParameter("name,name,…", "column names", kGridColumnNames),
    TextListParameter("name,name,…", "row names", kGridRowNames),
    TextListParameter("width,width,…", "column widths in pixels (missing or 0: 80)", kGridWidths),
};
// Setting carries the cell's address in the text, while getting carries it in the channel:
// `'2,3,SET,5.1'` stores 5.1 in column 2, row 3, and channel 1000 x 2 + 3 = 2003 reads it back.
// The comma separates the address from the text, hence the limit on what a cell can hold.
constexpr ChannelDescription kGridChannels[] = {
    {ChannelMethod::kSetString, "any",
     "s = `'c,r,SET,text'` stores text in column c, row r (from 1); `SET` in any case; another "
     "third field stores nothing; c or r outside 1 … 16 stores nothing. A cell text cannot hold a "
     "comma. Repaints"},
    {ChannelMethod::kGetString, "1000c + r", "the text of column c, row r (empty outside 1 … 16)"},
};
// The numbers belong to this menu alone: Copy Data is 1 here but 3 in kWaveFormMenu, so a script
// must not reuse a number between the kinds.
constexpr MenuItemDescription kGridMenu[] = {
    {"the corner button", 1, "Copy Data", "copies the names and cells as text"},
    {"the corner button", 2, "Screen Copy", "copies the picture"},
};

// ---- Image

constexpr ChoiceDescription kImageModes[] = {{0, "fixed"}, {1, "replaceable"}, {2, "pixels"}};
// A missing mode reads as 1, which lets the user replace the picture; a fixed picture needs an
// explicit 0 or a negative number.
constexpr FieldDescription kImageMode[] = {
    Choice("Mode", kImageModes, "0 .. 2; negative: 0; above 2: nothing drawn",
           "fixed picture, one the user replaces by clicking, or a pixel image"),
};
// The 255 limits p3 and not the picture's path as such: a longer path can be set through channel 2
// after creation.
constexpr FieldDescription kImagePath[] = {
    Text("Path", kParameterLength, "0 .. 255 characters", "the picture file (BMP or JPEG)"),
};
// The picture takes the box's proportions and not its own: one of 640 x 480 keeps its shape in 64
// x 48 but is squeezed sideways in 64 x 64.
constexpr ParameterDescription kImageParameters[] = {
    Integers("x,y,w,h", "position and size; the picture is stretched to w × h", kBox),
    Integers("mode",
             "0 a fixed picture (negative numbers too), 1 a picture the user can replace by "
             "clicking, 2 a pixel image (no command fills it: it shows the outline); larger "
             "numbers draw nothing",
             kImageMode),
    TextParameter("path",
                  "the picture file (up to 255 characters here; a path set on channel 2 is kept "
                  "whole, up to 8191)",
                  kImagePath),
};
// Channel 2 is the one that carries a path. A read on another channel returns whatever an earlier
// string call left behind, so its result must not be taken for the picture's path.
constexpr ChannelDescription kImageChannels[] = {
    {ChannelMethod::kGetString, "2", "the picture's path"},
    {ChannelMethod::kSetString, "2",
     "keeps the path and loads it (in every mode; mode 2 does not show it); repaints"},
    {ChannelMethod::kSetString, "other", "repaints only"},
    {ChannelMethod::kGetString, "other", "the text the last string call left"},
};

// ---- Knob and RSwitch

constexpr FieldDescription kDialRing[] = {
    Integer("BezelWidth", "any", "the bezel ring's width in pixels"),
    Integer("ScaleGap", "any", "the gap between bezel and scale in pixels"),
    Colour("KnobColor", "the body's colour"),
    Colour("ScaleColor", "the scale's colour"),
    Colour("PointerColor", "the pointer's colour"),
    Integer("Divisions", "0 and more", "the number of divisions N"),
};
// RSwitch has its own table although both rows create a CICKnob: codes 1 and 3 go by other words
// there.
constexpr ChoiceDescription kKnobStyles[] = {
    {0, "knob"}, {1, "switch"}, {2, "double knob"}, {3, "pointer knob"}};
// The style travels in a string of real numbers, after the scale. Because missing fields read as
// 1, "0,100" means value 1, step 1, scale 1 and style 1, the switch; the plain knob needs its 0
// written out.
constexpr FieldDescription kKnobRange[] = {
    Number("Min", "any finite number", "the lower end of the range"),
    Number("Max", "any finite number", "the upper end of the range"),
    Number("Value", "any finite number", "the value at first"),
    Number("Step", "any", "the resolution of dragged values"),
    Number("Scale", "any", "the factor between the value and what getICValue returns"),
    Choice("Style", kKnobStyles, "0 .. 3", "the look"),
};
// The dial's size comes from w alone: "10,10,120,40" still gives a dial of 120. The number of
// divisions belongs to the look in p2 and the step to the range in p3, so one can be changed
// without the other.
constexpr ParameterDescription kKnobParameters[] = {
    Integers("x,y,w,h", "position and dial size w (h is not used)", kBox),
    Integers("bezel,gap,knob,scale,pointer,divisions",
             "bezel ring width, gap between bezel and scale, colours of body, scale and pointer, "
             "number of divisions N",
             kDialRing),
    Numbers("min,max,value,step,scale,style",
            "range, value at first, resolution, display factor, style", kKnobRange),
    TextParameter("command", "run on every release (at most 63 characters)", kCommandField),
};
// The factor works both ways: with a scale of 10 a value of 3.5 reads as 35, and setting 35 stores
// 3.5. The step applies to dragging, so with a step of 1 that 3.5 stays as it is.
constexpr ChannelDescription kKnobChannels[] = {
    {ChannelMethod::kGetValue, "any", "scale × the value"},
    {ChannelMethod::kSetValue, "any",
     "the value becomes v / scale, neither limited nor rounded; repaints; runs no command"},
};
// The codes are those of kKnobStyles. For RSwitch, 1 and 3 are the looks meant for positions; 0
// and 2 draw a scale from 0 to 10 whatever N is.
constexpr ChoiceDescription kSwitchStyles[] = {
    {0, "knob"}, {1, "lever"}, {2, "double knob"}, {3, "needle"}};
// N is the sixth field of p2, so the bound is given in words and the field's min and max stay
// open.
constexpr FieldDescription kSwitchPosition[] = {
    Choice("Style", kSwitchStyles, "0 .. 3", "the look"),
    Integer("Position", "0 .. N", "the position at first"),
};
// Positions count from 0 to N, so N = 4 has five of them, and the row's example "1,3" is a lever
// at the fourth. The style comes first here, while for Knob it ends the range string.
constexpr ParameterDescription kRSwitchParameters[] = {
    Integers("x,y,w,h", "position and dial size w (h is not used)", kBox),
    Integers("bezel,gap,knob,scale,pointer,divisions",
             "as for `Knob`; divisions N is the highest position", kDialRing),
    Integers("style,position",
             "the look (1 lever, 3 needle; 0 and 2 give the knob looks over a 0 to 10 scale) and "
             "the position at first, as whole numbers",
             kSwitchPosition),
    TextParameter("command", "run on every release (at most 63 characters)", kCommandField),
};
// Unlike the state of a button, the position is not truncated: setting 2.5 leaves the switch
// between two positions and getICValue returns 2.5.
constexpr ChannelDescription kRSwitchChannels[] = {
    {ChannelMethod::kGetValue, "any", "the position"},
    {ChannelMethod::kSetValue, "any",
     "the position becomes v (not limited or rounded); repaints; runs no command"},
};

// ---- Font

constexpr FieldDescription kFontText[] = {
    Text("Text", kParameterLength, "0 .. 255 characters", "the label"),
};
// The words are start and end, not left and right, because the label can be turned: for text
// reading upward the start is at the bottom.
constexpr ChoiceDescription kFontAlignChoices[] = {{0, "start"}, {1, "centre"}, {2, "end"}};
// The fields keep the names of kFont, so a property name means the same for both. What differs is
// an alignment outside 0 .. 2, which here still leaves the background drawn.
constexpr FieldDescription kFontLabelFont[] = {
    Integer("FontSize", "1 and more", "the text's size in points"),
    Choice("Align", kFontAlignChoices, "0 .. 2; other: background only",
           "where the text sits along its direction"),
    Choice("FontStyle", kFontStyleChoices, "0 .. 4", "the text's style"),
};
// A missing direction reads as 1, so a lying label needs its 0 written out.
constexpr ChoiceDescription kFontDirections[] = {
    {0, "lying"}, {1, "reading upward"}, {2, "reading downward"}};
// Shade 0 is flat and 1 gives an amount of 50. As the amount wraps at 256, shade 6 gives 44,
// weaker than shade 1.
constexpr FieldDescription kFontLook[] = {
    Choice("Direction", kFontDirections, "0 .. 2; other: nothing drawn", "the text's direction"),
    Colour("BackColor", "the background colour"),
    Colour("TextColor", "the text's colour"),
    Integer("Shade", "any; the amount is 50 x shade modulo 256; 0 flat", "shading strength"),
};
// The row lists no channels and no command, so the label's text is described as given at creation
// and not as something a script sets later.
constexpr ParameterDescription kFontParameters[] = {
    kPlace,
    Integers("size,align,font style", "the text's font", kFontLabelFont),
    TextParameter("text", "the label (up to 255 characters)", kFontText),
    Integers("direction,back,text colour,shade", "direction and colours", kFontLook),
};

// ---- LAMP

constexpr ChoiceDescription kLampStyles[] = {
    {0, "round"}, {1, "square"}, {2, "three in a row"}, {3, "three in a column"}};
// The state picks the colour: the row's "12,10,9,8,1,0" is a round lamp in state 1, so it shows
// Color1, which is 10. For styles 0 and 1 a state of 5 shows Color2 just as 2 does.
constexpr FieldDescription kLampLook[] = {
    Colour("Color0", "the lamp's colour in state 0"),
    Colour("Color1", "the lamp's colour in state 1"),
    Colour("Color2", "the colour in state 2 (styles 0, 1: every state above 1)"),
    Colour("FrameColor", "the background and bezel colour"),
    Integer("Value", "any whole number", "the state at first"),
    Choice("Style", kLampStyles, "0 .. 3; negative: p2 passed on unchanged", "the look"),
};
// The first value sits among the colours in p2, as the fifth of six fields, and not in a string of
// its own as for the meters.
constexpr ParameterDescription kLampParameters[] = {
    kPlace,
    Integers("colour 0,colour 1,colour 2,frame,value,style", "colours, state and look", kLampLook),
};
// The state is kept as a number and not folded to the three colours: a round lamp set to 5 shows
// Color2 and still reads as 5.
constexpr ChannelDescription kLampChannels[] = {
    {ChannelMethod::kSetValue, "any",
     "the state becomes v truncated toward zero (1.9 gives 1); repaints"},
    {ChannelMethod::kGetValue, "any", "the state"},
};

// ---- RMeter

constexpr FieldDescription kRMeterLook[] = {
    Integer("Margin1", "any", "outer margin between rim and scale, in pixels"),
    Integer("Margin2", "any", "inner margin between rim and scale, in pixels"),
    Colour("BackColor", "the background colour"),
    Colour("ScaleColor", "colour of arc, ticks and labels"),
    Colour("NeedleColor", "the needle's colour"),
    Integer("ZoneWidth", "any", "width of the zone band in pixels"),
};
constexpr ChoiceDescription kRMeterBezels[] = {{0, "raised with zones"}, {1, "sunken"}};
// Low and High split the scale into three zones: in "0,100,40,60,80,1,0" green runs from 0 to 60,
// yellow to 80 and red to 100, with the needle at 40. A divisor of 0 means no division.
constexpr FieldDescription kRMeterRange[] = {
    Number("Min", "any", "the lower end of the scale"),
    Number("Max", "any", "the upper end of the scale"),
    Number("Value", "any", "the value at first (before dividing)"),
    Number("Low", "any", "the green zone ends here, the yellow one begins"),
    Number("High", "any", "the yellow zone ends here, the red one begins"),
    Number("Divisor", "any; 0 shows the value itself", "the needle shows value / divisor"),
    Choice("Bezel", kRMeterBezels, "exactly 0 or 1; other: no ring", "the ring"),
};
// The window is square whatever h says, so a neighbour in the panel must be placed by w:
// "10,10,140,60" still reaches down to 150.
constexpr ParameterDescription kRMeterParameters[] = {
    Integers("x,y,w,h",
             "position and diameter w (h is not used): the window is w × w, rounded to even", kBox),
    Integers("m1,m2,back,scale,needle,zone", "margins, colours, zone width", kRMeterLook),
    Numbers("min,max,value,low,high,divisor,bezel", "range, value, zones, divisor, bezel",
            kRMeterRange),
};
// The needle moves because the panel repaints after the set; code that changes the value in
// another way cannot count on the meter to redraw. The divisor touches the drawing alone: 400 with
// a divisor of 10 points at 40 and reads as 400.
constexpr ChannelDescription kRMeterChannels[] = {
    {ChannelMethod::kSetValue, "any",
     "stores v unchanged; the RMeter does not repaint itself, but the panel repaints after every "
     "set, which moves the needle"},
    {ChannelMethod::kGetValue, "any", "the value as set (400 stays 400 with a divisor of 10)"},
};

// ---- ScrollBar

constexpr ChoiceDescription kScrollStyles[] = {
    {0, "vertical slider"},     {1, "horizontal slider"}, {2, "wedge"},
    {3, "horizontal range"},    {4, "vertical range"},    {5, "horizontal scroll bar"},
    {6, "vertical scroll bar"},
};
// The three colours change their parts with the style, so they have neutral names. The unused
// fifth field keeps the later places right: in "0,7,12,1,0,15,10,0" the background is 15, and
// without that entry BackColor would be described as the idle 0 before it.
constexpr FieldDescription kScrollLook[] = {
    Choice("Border", kFrameChoices, "1 .. 3; other: none", "the frame"),
    Colour("ColorA", "styles 0, 1: track; 5, 6: thumb"),
    Colour("ColorB", "styles 0, 1: thumb; 2: thumb and wedge; 3, 4: second thumb"),
    Colour("ColorC", "styles 0, 1: outline, ticks, labels; 3, 4: first thumb"),
    Unused("ScrollUnused5"),
    Colour("BackColor", "the background colour"),
    Integer("Ticks", "any", "tick intervals (styles 0, 1)"),
    Choice("Style", kScrollStyles, "0 .. 6; other: background and frame only", "the look"),
};
// Value2 has a use in styles 3 and 4, but it must be written in the others too to reach the step
// and the scale: "0,100,25,0,1,1" has an idle 0 in its place.
constexpr FieldDescription kScrollRange[] = {
    Number("Min", "any", "the lower end of the range"),
    Number("Max", "any", "the upper end of the range"),
    Number("Value", "any", "value 1: the thumb (the first of a range slider)"),
    Number("Value2", "any", "value 2: the second thumb of a range slider"),
    Number("Step", "any", "the resolution of dragged values"),
    Number("Scale", "any", "the factor between position and value"),
};
// The look, ticks included, comes in p2 and the numbers in p3, so the number of tick intervals
// does not set the step of a drag.
constexpr ParameterDescription kScrollBarParameters[] = {
    kPlace,
    Integers("border,A,B,C,-,back,ticks,style",
             "frame, colours A B C, an unused field, background colour, tick intervals (styles 0, "
             "1), look",
             kScrollLook),
    Numbers("min,max,value 1,value 2,step,scale",
            "range, the two values, the resolution of dragged values, a factor between position "
            "and value",
            kScrollRange),
    TextParameter("command", "run on every release (at most 63 characters)", kCommandField),
};
// The channel picks one of the two values, and a wrong channel does not fail: reading channel 7
// returns 7, which can pass for a value. Setting 150 on a range up to 100 draws the thumb within
// the track but reads back as 150.
constexpr ChannelDescription kScrollBarChannels[] = {
    {ChannelMethod::kGetValue, "0",
     "value 1 (the thumb of styles 0–2, 5, 6; the first thumb of 3, 4)"},
    {ChannelMethod::kGetValue, "1", "value 2 (the second thumb of styles 3, 4)"},
    {ChannelMethod::kGetValue, "other", "m (not served)"},
    {ChannelMethod::kSetValue, "0, 1",
     "stores v unchanged (not limited or rounded), moves the thumb (drawn within the track) and "
     "repaints; runs no command"},
    {ChannelMethod::kSetValue, "other", "repaints only"},
};

// ---- Meter

constexpr ChoiceDescription kMeterStyles[] = {
    {0, "arc at the top"},    {1, "arc to the right"},  {2, "arc to the left"},  {3, "round gauge"},
    {4, "upper half circle"}, {5, "right half circle"}, {6, "left half circle"},
};
// The two unused fields stand before the style, so it is the eighth number. Leaving it out reads
// as 1, the arc to the right, not the arc at the top.
constexpr FieldDescription kMeterLook[] = {
    Integer("MarginX", "any", "horizontal margin; the scale radius is max(w, h) / 2 - MarginX"),
    Integer("MarginY", "any", "vertical margin around the scale"),
    Colour("BackColor", "the background colour (and the face of style 3)"),
    Colour("ScaleColor", "colour of ticks and labels"),
    Colour("NeedleColor", "the needle's colour"),
    Unused("MeterUnused6"),
    Unused("MeterUnused7"),
    Choice("Style", kMeterStyles, "0 .. 6; other: background and border only", "the layout"),
};
// Colours stand among real numbers here: "0,100,25,10,12,6,1" has a band from colour 10 to colour
// 12, 6 pixels wide, in a raised frame. A border of 1.5 matches none of the choices and draws no
// frame.
constexpr FieldDescription kMeterRange[] = {
    Number("Min", "any", "the lower end of the scale"),
    Number("Max", "any", "the upper end of the scale"),
    Number("Value", "any", "the value at first"),
    Colour("LowColor", "the band's colour at the minimum end"),
    Colour("HighColor", "the band's colour at the maximum end"),
    Number("BandWidth", "any", "the band's width in pixels"),
    Choice("Border", kFrameChoices, "exactly 1 .. 3; other: none", "the frame"),
};
// The radius follows the longer side: w = h = 160 with a MarginX of 8 gives 160 / 2 - 8 = 72. For
// 160 x 100 it is still 72, so a flat box does not shrink the scale.
constexpr ParameterDescription kMeterParameters[] = {
    Integers("x,y,w,h", "position, and the size the scale's radius comes from", kBox),
    Integers("marginX,marginY,back,scale,needle,-,-,style", "margins, colours and layout",
             kMeterLook),
    Numbers("min,max,value,low,high,band,border", "range, value, band and border", kMeterRange),
};
// Painting changes what is read back: 150 set on a range of 0 to 100 reads as 100 once painted,
// where RMeter would return 150.
constexpr ChannelDescription kMeterChannels[] = {
    {ChannelMethod::kSetValue, "any", "stores v and repaints"},
    {ChannelMethod::kGetValue, "any", "the value (held to the range once painted)"},
};

// ---- Tempature and DigitalMeter

constexpr FieldDescription kTubeMargins[] = {
    Integer("MarginLeft", "any", "margin left of the tube, in pixels"),
    Integer("MarginRight", "any", "margin right of the tube, in pixels"),
    Integer("MarginTop", "any", "margin above the tube, in pixels"),
    Integer("MarginBottom", "any", "margin below the tube, in pixels"),
};
// The codes start at 1, the value a missing style reads as, so a string without one gives the
// thermometer with bulb.
constexpr ChoiceDescription kTempatureStyles[] = {
    {1, "thermometer with bulb"}, {2, "thermometer"},     {3, "horizontal bar"},
    {4, "vertical tape"},         {5, "horizontal tape"},
};
// BarColor also colours the bulb and the tape markers, so one field changes different parts
// depending on the style. A border of 0, as in the row's example, leaves the frame out.
constexpr FieldDescription kTempatureLook[] = {
    Colour("BackColor", "the background colour"),
    Colour("TubeColor", "the empty tube's colour"),
    Colour("BarColor", "colour of the column, the bulb and the tape markers"),
    Colour("ScaleColor", "colour of ticks and labels"),
    Integer("Divisions", "any", "the number of tick divisions N"),
    Choice("Border", kFrameChoices, "1 .. 3; other: none", "the frame"),
    Choice("Style", kTempatureStyles, "1 .. 5; other: background and frame only", "the look"),
};
// Tempature and DigitalMeter share these fields, so a change here alters both. The range applies
// to value / divisor: 250 with a divisor of 10 stands at 25 on the scale.
constexpr FieldDescription kScaleRange[] = {
    Number("Min", "any", "the lower end of the scale"),
    Number("Max", "any", "the upper end of the scale"),
    Number("Value", "any", "the value at first"),
    Number("Divisor", "any; 0 shows the value itself", "the drawing shows value / divisor"),
};
// The margins decide what is left for the tube: 60 x 200 with "30,10,10,10" gives a tube 60 - 30 -
// 10 = 20 wide and 200 - 10 - 10 = 180 high. The scale needs room beside it, hence the wider left
// margin in the example.
constexpr ParameterDescription kTempatureParameters[] = {
    kPlace,
    Integers("left,right,top,bottom",
             "margins around the tube: the tube is (w − left − right) × (h − top − bottom)",
             kTubeMargins),
    Integers("back,tube,bar,scale,divisions,border,style", "colours, ticks, frame, look",
             kTempatureLook),
    Numbers("min,max,value,divisor", "range, value, divisor", kScaleRange),
};
// The divisor is left out of both calls, so a value set can be read back unchanged whatever the
// drawing shows.
constexpr ChannelDescription kTempatureChannels[] = {
    {ChannelMethod::kSetValue, "any", "stores v unchanged and repaints"},
    {ChannelMethod::kGetValue, "any", "the value as set (250 stays 250 with a divisor of 10)"},
};
// The five looks are those of kTempatureStyles with codes lower by 4: 0 here is 4 there, the
// vertical tape. Both rows create a CICTempatureMeter, so the two tables must keep this distance
// when one is changed.
constexpr ChoiceDescription kTapeStyles[] = {
    {-3, "thermometer with bulb"}, {-2, "thermometer"},    {-1, "horizontal bar"},
    {0, "vertical tape"},          {1, "horizontal tape"},
};
// The division count gives twice as many minor steps: for a length L of 200 and N = 10 a minor
// tick falls every 200 / 20 = 10 pixels. A missing style reads as 1, the horizontal tape.
constexpr FieldDescription kTapeLook[] = {
    Colour("BackColor", "the background colour"),
    Colour("TubeColor", "colour of the scale's background strip"),
    Colour("BarColor", "colour of the two arrows"),
    Colour("ScaleColor", "colour of ticks and labels"),
    Integer("Divisions", "any", "N: a minor tick every L / (2N) pixels"),
    Choice("Border", kFrameChoices, "1 .. 3; other: none", "the frame"),
    Choice("Style", kTapeStyles, "-3 .. 1", "the look"),
};
// The tapes ignore the margins, but p2 must still be passed so that the look stays p3 and the
// range p4. Styles -3 to -1 are not tapes, which is why the fields are described at all.
constexpr ParameterDescription kDigitalMeterParameters[] = {
    kPlace,
    Integers("left,right,top,bottom", "margins (not used by the tapes)", kTubeMargins),
    Integers("back,tube,bar,scale,divisions,border,style", "colours, ticks, frame, look",
             kTapeLook),
    Numbers("min,max,value,divisor", "range, value, divisor", kScaleRange),
};
// The limit applies to the drawing and not to the number: with a range of 0 to 100 and a divisor
// of 1, setting 500 scrolls the scale to 100 and getICValue returns 500.
constexpr ChannelDescription kDigitalMeterChannels[] = {
    {ChannelMethod::kSetValue, "any",
     "stores v unchanged and repaints (the scale scrolls to v / divisor, held to the range)"},
    {ChannelMethod::kGetValue, "any", "the value as set"},
};

// ---- XButton and Select

constexpr FieldDescription kCaptions[] = {
    TextList("Captions", '#', kParameterLength, "0 .. 255 characters",
             "the captions; a missing one repeats the one before"),
};
// XButton and Select share these looks but size them in opposite ways: XButton divides its box in
// looks 0 and 1, Select in looks 2 and 3.
constexpr ChoiceDescription kXButtonLooks[] = {{0, "horizontal buttons"},
                                               {1, "vertical buttons"},
                                               {2, "horizontal list"},
                                               {3, "vertical list"}};
// The depth stands before the count here and is absent from Select, so the count is the fifth
// field for XButton and the fourth for Select. A string written for one is misread by the other.
constexpr FieldDescription kXButtonLook[] = {
    Choice("Look", kXButtonLooks, "0 .. 3; other: nothing drawn", "the look"),
    Colour("FaceColor", "the face colour"),
    Colour("TextColor", "the captions' colour"),
    Integer("Depth", "any; the amount is 50 x depth modulo 256", "depth of the shading"),
    Integer("Count", "0 .. 1024", "the number of items N", 0, 1024),
    Integer("Selected", "any", "the item selected at first, from 0"),
};
// With w = 300 and N = 3, look 0 makes buttons 100 wide, while in look 2 each item is 300 wide and
// the list takes 900. N decides the number of items, not the captions: "Off#Slow#Fast" with N = 4
// shows Fast twice.
constexpr ParameterDescription kXButtonParameters[] = {
    Integers("x,y,w,h", "looks 0, 1: the whole bar (w or h is divided by N); looks 2, 3: one item",
             kBox),
    kFontParameter,
    TextListParameter("A#B#C…",
                      "the captions, separated by `#` (at most 255 characters); a missing caption "
                      "repeats the one before",
                      kCaptions),
    Integers("look,face,text colour,depth,N,selected", "look, colours, items and selection",
             kXButtonLook),
    kCommand,
};
// "3,15,0,4,2" is a vertical list of four items with index 2 selected, which is the caption c of
// "a#b#c#d". A missing count reads as 1, so the other captions would not be shown.
constexpr FieldDescription kSelectLook[] = {
    Choice("Look", kXButtonLooks, "0 .. 3; other: nothing drawn", "the look"),
    Colour("FaceColor", "the face colour"),
    Colour("TextColor", "the captions' colour"),
    Integer("Count", "0 .. 1024", "the number of items N", 0, 1024),
    Integer("Selected", "any", "the item selected at first, from 0"),
};
constexpr ParameterDescription kSelectParameters[] = {
    Integers("x,y,w,h", "looks 2, 3: the whole list (w or h is divided by N); looks 0, 1: one item",
             kBox),
    kFontParameter,
    TextListParameter("A#B#C…",
                      "the captions, separated by `#` (at most 255 characters); a missing caption "
                      "repeats the one before",
                      kCaptions),
    Integers("look,face,text colour,N,selected", "look, colours, items and selection", kSelectLook),
    kCommand,
};

// ---- LED and Progress

constexpr ChoiceDescription kLedAligns[] = {{0, "left"}, {1, "right"}};
// "0,10,5,1" gives five cells with the number at the right. A missing cell count reads as 1, so it
// should be written out for a number of more than one digit.
constexpr FieldDescription kLedLook[] = {
    Colour("BackColor", "colour of the display inside the frame"),
    Colour("DigitColor", "colour of the lit segments"),
    Integer("Cells", "1 and more", "the number of digit cells", 1, 1024),
    Choice("Align", kLedAligns, "0, 1; other: no digits", "the number's alignment"),
};
// A string with a single real number; LED and Progress share it, and an empty one reads as 1.
constexpr FieldDescription kShownValue[] = {
    Number("Value", "any", "the number shown at first"),
};
// The number of cells is part of the look in p2 and is not derived from the value, so it has to be
// chosen for the longest number to be shown.
constexpr ParameterDescription kLedParameters[] = {
    kPlace,
    Integers("background,digits colour,cells,align", "colours, cells, alignment", kLedLook),
    Numbers("value", "the number shown at first", kShownValue),
};
// What the cells can show does not affect what is stored: 3.14159 reads back in full even when
// there are too few cells for it.
constexpr ChannelDescription kLedChannels[] = {
    {ChannelMethod::kSetValue, "any", "stores v exactly (no rounding, no limits) and repaints"},
    {ChannelMethod::kGetValue, "any", "the number last stored"},
};
// Although the kind shows a percentage, the stored number is not held to 0 .. 100.
constexpr ChannelDescription kProgressChannels[] = {
    {ChannelMethod::kSetValue, "any", "stores v exactly and repaints"},
    {ChannelMethod::kGetValue, "any", "the number last stored (250 stays 250)"},
};
// Mode 0 shows digits as LED does, and both rows create a CICLed. A missing mode reads as 1, the
// bar.
constexpr ChoiceDescription kProgressModes[] = {
    {0, "digits"}, {1, "bar"}, {2, "wedge right"}, {3, "wedge up"}};
// Color3 is an integer and not a colour because mode 0 takes it as a count: in "0,0,10,5" the 5
// means five cells, while in "1,12,0,15" the 15 is the colour of the track. A change of mode
// therefore needs the colours rewritten as well.
constexpr FieldDescription kProgressLook[] = {
    Choice("Mode", kProgressModes, "0 .. 3; other: background only", "the look"),
    Colour("Color1", "bar: the bar; wedges: the empty wedge; digits: the background"),
    Colour("Color2", "bar: the text; wedges: the filled wedge and text; digits: the segments"),
    Integer("Color3", "a colour code, or digits: the cells",
            "bar: the track; wedges: the background; digits: the number of cells"),
};
// The fields of p2 have no alignment, which LED's do, so an LED string cannot be reused with the
// mode put in front.
constexpr ParameterDescription kProgressParameters[] = {
    kPlace,
    Integers("mode,colour 1,colour 2,colour 3", "the look and its colours", kProgressLook),
    Numbers("value", "the number shown at first", kShownValue),
};

// ---- WaveForm

constexpr ChoiceDescription kWaveModes[] = {{0, "one sample a column"}, {1, "N stretched"}};
// The margin can be negative, unlike a width, as it is a position: the bounds use kMaxSide on both
// sides of 0. The sample count has an effect in mode 1 alone but must be written in mode 0 too, to
// reach the colours.
constexpr FieldDescription kWaveLook[] = {
    Integer("Margin", "-16384 .. 16384", "the plot's left edge in pixels", -kMaxSide, kMaxSide),
    Choice("Mode", kWaveModes, "0, 1; other: grid and labels only", "the plot mode"),
    Integer("SampleCount", "any", "mode 1: the samples shown"),
    Colour("BackColor", "the background colour"),
    Colour("GridColor", "colour of the grid and the labels"),
    Colour("TraceColor", "the trace's colour"),
};
// The range is that of zoom 1, so the labels on screen differ from it once the user zooms. With
// "0" alone the upper end reads as 1.
constexpr FieldDescription kWaveRange[] = {
    Number("YMin", "any", "the lower end of the vertical range at zoom 1"),
    Number("YMax", "any", "the upper end of the vertical range at zoom 1"),
};
// No string carries samples: the plot starts without any, and they come later through setICArray.
constexpr ParameterDescription kWaveFormParameters[] = {
    kPlace,
    Integers("margin,mode,N,back,grid,trace",
             "the plot's left edge in pixels (room for the labels and the zoom buttons), the plot "
             "mode, the samples shown in mode 1, the colours of background, grid and labels, and "
             "trace",
             kWaveLook),
    Numbers("min,max", "the vertical range at zoom 1", kWaveRange),
};
// The length asked for and the variable's columns may differ. Setting 100 samples from a variable
// with 60 columns gives 60 samples and 40 zeros; getting 100 into it writes 60. The variable must
// exist before a get, which fills it and does not create it.
constexpr ChannelDescription kWaveFormChannels[] = {
    {ChannelMethod::kSetArray, "any",
     "the channel gets len samples read from the base-workspace variable `name` (zeros past its "
     "columns), dt and x0; repaints"},
    {ChannelMethod::kGetArray, "any",
     "writes up to len samples into the existing variable `name` (as many as it has columns)"},
    {ChannelMethod::kArraySize, "any", "the number of samples (0 before the first `setICArray`)"},
    {ChannelMethod::kArrayTiming, "any", "dt and x0 as given"},
};
// The numbers are those velmora_respond takes for this menu. The labels are data that hosts show,
// so their spelling, with no space before the bracket, is part of the description.
constexpr MenuItemDescription kWaveFormMenu[] = {
    {"the table button", 1, "Copy Screen(Color)", "copies the picture"},
    {"the table button", 2, "Copy Screen(Mono)", "copies the picture, black on white"},
    {"the table button", 3, "Copy Data", "copies the samples as text"},
};

// The kinds: one row a kind, its description then
// its factory row (the class, how many work strings it takes, the rewrite).
constexpr KindDescription kKinds[] = {
    {"Button",
     "push button or toggle switch, in seven looks",
     "on every press",
     kButtonParameters,
     kButtonChannels,
     {},
     {},
     "CICButton",
     5,
     RewriteButtonLayout,
     {"10,10,100,40", "12,1,0", "Off/On", "0,6316128,0,2", ""}},
    {"Arrow",
     "a decorative arrow",
     nullptr,
     kArrowParameters,
     {},
     {},
     {},
     "CICArrow",
     1,
     RewriteArrow,
     {"10,10,100,20", "12,1,1,0"}},
    {"Digital",
     "a number with up and down buttons",
     "after each click",
     kDigitalParameters,
     kDigitalChannels,
     {},
     {},
     "CICDigital",
     4,
     RewriteDigital,
     {"10,10,100,30", "12,1,0", "100,0,1,50", ""}},
    {"COMBOX",
     "a drop-down list",
     "after a menu choice",
     kComboParameters,
     kComboChannels,
     kComboMenu,
     {},
     "CICComboBox",
     4,
     RewriteComboBox,
     {"10,10,90,24", "10,0,0,2", "10,20,50", ""}},
    {"EdgeLine",
     "a 3-D frame that groups instruments",
     nullptr,
     kEdgeLineParameters,
     {},
     {},
     {},
     "CICEdgeLine",
     2,
     RewriteNone,
     {"10,10,200,100", "2,4"}},
    {"EDIT",
     "a text entry box",
     "whenever the box loses the focus",
     kEditParameters,
     kEditChannels,
     {},
     kEditKeys,
     "CICEdit",
     5,
     RewriteEdit,
     {"10,10,120,24", "16,0,0", "12.5", "", ""}},
    {"GeoButton",
     "shaped buttons: box, oval, diamond, triangles, hexagon, star",
     "on every press",
     kGeoButtonParameters,
     kStateChannels,
     {},
     {},
     "CICGeoButton",
     5,
     RewriteGeoButton,
     {"10,10,80,60", "12,1,0", "Oval", "1,6316128,15,2", ""}},
    {"AppButton",
     "pictogram button, direction pad, keypad",
     "on every press",
     kAppButtonParameters,
     kAppButtonChannels,
     {},
     {},
     "CICGeoButton",
     5,
     RewriteAppButton,
     {"10,10,60,40", "3", "0,7,0,1", "", ""}},
    {"Gird",
     "a table of up to 16 x 16 cells",
     nullptr,
     kGridParameters,
     kGridChannels,
     kGridMenu,
     kEntryKeys,
     "CICGrid",
     5,
     RewriteGrid,
     {"10,10,300,200", "1,3,40,22,18,4,9", "Time,Volt,Amp", "", ""}},
    {"Image",
     "a BMP or JPEG picture",
     nullptr,
     kImageParameters,
     kImageChannels,
     {},
     {},
     "CICIcon",
     3,
     RewriteImage,
     {"10,10,64,48", "1", ""}},
    {"Knob",
     "rotary knobs and switches, turned with the mouse",
     "on every release",
     kKnobParameters,
     kKnobChannels,
     {},
     {},
     "CICKnob",
     4,
     RewriteKnob,
     {"10,10,120,120", "4,6,9,1,12,10", "0,100,35,1,1,0", ""}},
    {"RSwitch",
     "a rotary switch of whole positions",
     "on every release",
     kRSwitchParameters,
     kRSwitchChannels,
     {},
     {},
     "CICKnob",
     4,
     RewriteRSwitch,
     {"10,10,100,100", "4,6,9,1,12,4", "1,3", ""}},
    {"Font",
     "a text label, lying or turned",
     nullptr,
     kFontParameters,
     {},
     {},
     {},
     "CICFont",
     4,
     RewriteNone,
     {"10,10,160,48", "12,1,0", "Voltage", "0,7,0,1"}},
    {"LAMP",
     "single and triple signal lamps",
     nullptr,
     kLampParameters,
     kLampChannels,
     {},
     {},
     "CICLamp",
     2,
     RewriteLamp,
     {"10,10,40,40", "12,10,9,8,1,0"}},
    {"RMeter",
     "a round meter with coloured zones",
     nullptr,
     kRMeterParameters,
     kRMeterChannels,
     {},
     {},
     "CICRMeter",
     3,
     RewriteRMeter,
     {"10,10,140,140", "5,5,15,0,12,8", "0,100,40,60,80,1,0"}},
    {"ScrollBar",
     "sliders, range sliders, a wedge, scroll bars",
     "on every release",
     kScrollBarParameters,
     kScrollBarChannels,
     {},
     {},
     "CICScrollBar",
     4,
     RewriteScrollBar,
     {"10,10,60,160", "0,7,12,1,0,15,10,0", "0,100,25,0,1,1", ""}},
    {"Meter",
     "needle gauges in seven layouts",
     nullptr,
     kMeterParameters,
     kMeterChannels,
     {},
     {},
     "CICMeter",
     3,
     RewriteMeter,
     {"10,10,160,160", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1"}},
    {"Tempature",
     "thermometers and a bar scale",
     nullptr,
     kTempatureParameters,
     kTempatureChannels,
     {},
     {},
     "CICTempatureMeter",
     4,
     RewriteTempatureScale,
     {"10,10,60,200", "30,10,10,10", "15,7,12,0,10,0,1", "0,100,25,1"}},
    {"DigitalMeter",
     "moving tape scales",
     nullptr,
     kDigitalMeterParameters,
     kDigitalMeterChannels,
     {},
     {},
     "CICTempatureMeter",
     4,
     RewriteDigitalMeter,
     {"10,10,80,200", "0,0,0,0", "15,7,12,0,10,0,0", "0,100,40,1"}},
    {"Select",
     "a list of check boxes, one of them crossed",
     "on every press",
     kSelectParameters,
     kIndexChannels,
     {},
     {},
     "CICXButton",
     5,
     RewriteSelect,
     {"10,10,160,60", "10,1,0", "a#b#c#d", "3,15,0,4,2", ""}},
    {"XButton",
     "a bar of buttons, one of them selected",
     "on every press",
     kXButtonParameters,
     kIndexChannels,
     {},
     {},
     "CICXButton",
     5,
     RewriteXButton,
     {"10,10,200,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0", ""}},
    {"LED",
     "a seven-segment number",
     nullptr,
     kLedParameters,
     kLedChannels,
     {},
     {},
     "CICLed",
     3,
     RewriteLed,
     {"10,10,120,40", "0,10,5,1", "3.5"}},
    {"Progress",
     "a percentage bar or wedge",
     nullptr,
     kProgressParameters,
     kProgressChannels,
     {},
     {},
     "CICLed",
     3,
     RewriteProgress,
     {"10,10,120,30", "1,12,0,15", "42"}},
    {"WaveForm",
     "a plot of an array, with cursor read-out and copies",
     nullptr,
     kWaveFormParameters,
     kWaveFormChannels,
     kWaveFormMenu,
     {},
     "CICWaveForm",
     3,
     RewriteWaveForm,
     {"10,10,305,200", "40,0,100,15,1,9", "0,100"}},
};
// The array takes its length from its rows, so this is what ties it to kKindCount. A row added
// without raising the constant stops the build here, before tables sized by the constant can fall
// out of step.
static_assert(std::size(kKinds) == kKindCount, "one row a kind");

}  // namespace
}  // namespace kinds

// The length is part of the return type, so callers can size their own tables by it at compile
// time.
std::span<const KindDescription, kKindCount> KindDescriptions() {
    // The span views the static table and copies nothing, so it stays valid for the life of the
    // process.
    return std::span<const KindDescription, kKindCount>(kinds::kKinds);
}

// A linear search over the 24 rows, in table order. The result points into the static table, so
// the caller must not free it and may compare or keep the pointer.
const KindDescription* FindKindDescription(const char* key) {
    // The loop variable has to be a reference: the address returned is that of the table's row,
    // and a copy would leave a dangling pointer. A MatchTypeKey result of 0 means the keys match,
    // so "meter" finds the row "Meter".
    for (const KindDescription& kind : kinds::kKinds)
        if (MatchTypeKey(key, kind.key) == 0) return &kind;
    // An unknown key is an ordinary outcome and not an error, so callers must test for null before
    // using the result.
    return nullptr;
}
