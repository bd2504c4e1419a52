// The description of every kind, one block a kind, in the factory's order.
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
constexpr ParameterDescription kPlace =
    Integers("x,y,w,h", "position and size in the panel, in pixels", kBox);

constexpr ChoiceDescription kAlignChoices[] = {{0, "left"}, {1, "centred"}, {2, "right"}};
constexpr ChoiceDescription kFontStyleChoices[] = {
    {0, "plain"}, {1, "bold"}, {2, "italic"}, {3, "underlined"}, {4, "struck out"}};
constexpr ChoiceDescription kFrameChoices[] = {
    {1, "raised"}, {2, "sunken"}, {3, "raised outside, sunken inside"}};

constexpr FieldDescription kFont[] = {
    Integer("FontSize", "1 and more", "the text's size in points"),
    Choice("Align", kAlignChoices, "0 .. 2; other: no text", "where the text sits"),
    Choice("FontStyle", kFontStyleChoices, "0 .. 4", "the text's style"),
};
constexpr ParameterDescription kFontParameter =
    Integers("size,align,font style", "the text's font", kFont);

constexpr FieldDescription kCommandField[] = {
    Text("Command", kCommandLength, "0 .. 63 characters",
         "run in the base workspace when the user operates the instrument"),
};
constexpr ParameterDescription kCommand =
    TextParameter("command", "the command (at most 63 characters)", kCommandField);

constexpr ChannelDescription kStateChannels[] = {
    {ChannelMethod::kGetValue, "any", "the state"},
    {ChannelMethod::kSetValue, "any",
     "the state becomes v truncated toward zero; repaints; runs no command"},
};
constexpr ChannelDescription kIndexChannels[] = {
    {ChannelMethod::kGetValue, "any", "the selected index"},
    {ChannelMethod::kSetValue, "any",
     "selects v truncated toward zero, not checked against N; repaints; runs no command"},
};
constexpr ChannelDescription kStoredValueChannels[] = {
    {ChannelMethod::kGetValue, "any", "the value as set"},
    {ChannelMethod::kSetValue, "any", "stores v unchanged and repaints"},
};
// The keys of a standard entry box.
constexpr KeyDescription kEntryKeys[] = {
    {"left", "moves the caret left"},
    {"right", "moves the caret right"},
    {"home", "moves the caret to the start"},
    {"end", "moves the caret to the end"},
    {"backspace", "deletes the character before the caret"},
    {"delete", "deletes the character after the caret"},
    {"space", "types a space"},
};

// ---- Button

constexpr FieldDescription kButtonLabel[] = {
    Text("Label", kParameterLength, "0 .. 255 characters",
         "the text before the last '/' shows in state 0, after it in state 1"),
};
constexpr ChoiceDescription kButtonStyles[] = {
    {0, "toggle"}, {1, "push"},           {2, "standing rocker"}, {3, "lying rocker"},
    {4, "key"},    {5, "standing lever"}, {6, "lying lever"},
};
constexpr FieldDescription kButtonLook[] = {
    Choice("Style", kButtonStyles, "0 .. 6; above 6 only the background", "the look"),
    Colour("FaceColor", "the face colour"),
    Colour("TextColor", "colour of the label, lever and knob"),
    Integer("Shade", "any; the amount is 50 x shade modulo 256", "depth of the shading"),
};
constexpr ParameterDescription kButtonParameters[] = {
    kPlace,
    kFontParameter,
    TextParameter("off text/on text", "the label of each state", kButtonLabel),
    Integers("style,face,text colour,shade", "the look and its colours", kButtonLook),
    kCommand,
};
constexpr ChannelDescription kButtonChannels[] = {
    {ChannelMethod::kGetValue, "any", "the state: 0 off, 1 on"},
    {ChannelMethod::kSetValue, "any",
     "the state becomes v truncated toward zero; repaints; runs no command"},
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
constexpr ChoiceDescription kArrowHeads[] = {{0, "none"}, {1, "head"}};
constexpr ChoiceDescription kArrowOrientations[] = {{0, "lying"}, {1, "standing"}};
constexpr FieldDescription kArrowLook[] = {
    Colour("Color", "the arrow's colour"),
    Choice("StartHead", kArrowHeads, "0, 1; other: no head, its room kept",
           "a head at the left (lying) or top (standing)"),
    Choice("EndHead", kArrowHeads, "0, 1; other: no head, its room kept",
           "a head at the right (lying) or bottom (standing)"),
    Choice("Orientation", kArrowOrientations, "1 stands; any other lies", "lying or standing"),
};
constexpr ParameterDescription kArrowParameters[] = {
    Integers("x,y,length,thickness", "position, length along the arrow and size across it",
             kArrowPlace),
    Integers("colour,start head,end head,orientation", "colour, heads and orientation", kArrowLook),
};

// ---- Digital

constexpr FieldDescription kDigitalRange[] = {
    Number("Max", "any", "the upper bound (first: note the order)"),
    Number("Min", "any; above Max it wins", "the lower bound"),
    Number("Step", "any", "what a click adds or takes away"),
    Number("Value", "any", "the number at first"),
};
constexpr ParameterDescription kDigitalParameters[] = {
    kPlace,
    kFontParameter,
    Numbers("max,min,step,value", "range, step and value", kDigitalRange),
    kCommand,
};
constexpr ChannelDescription kDigitalChannels[] = {
    {ChannelMethod::kGetValue, "any", "the number"},
    {ChannelMethod::kSetValue, "any",
     "stores v exactly, not held to min .. max; repaints; runs no command"},
};

// ---- COMBOX

constexpr FieldDescription kComboFont[] = {
    Integer("FontSize", "1 and more", "the text's size in points"),
    Choice("Align", kAlignChoices, "0 .. 2; other: no text", "where the text sits"),
    Choice("FontStyle", kFontStyleChoices, "0 .. 4", "the text's style"),
    Integer("Selected", "0 .. items; above: 0", "the index selected at first, from 0"),
};
constexpr FieldDescription kComboItems[] = {
    TextList("Items", ',', kParameterLength, "up to 32 items of up to 32 characters",
             "the items of the list"),
};
constexpr ParameterDescription kComboParameters[] = {
    kPlace,
    Integers("size,align,font style,selected", "the text's font and the first selection",
             kComboFont),
    TextListParameter("item,item,...", "the items, separated by commas", kComboItems),
    kCommand,
};
constexpr ChannelDescription kComboChannels[] = {
    {ChannelMethod::kGetValue, "any", "the selected item's text read as a number"},
    {ChannelMethod::kSetValue, "any",
     "selects index v truncated toward zero, not checked; repaints; runs no command"},
};
constexpr MenuItemDescription kComboMenu[] = {
    {"the drop list", -1, "item k (1 for the first)", "selects it and runs the command"},
    {"the drop list", 0, "the blank last line", "chooses nothing"},
};

// ---- EdgeLine

constexpr ChoiceDescription kEdgeStyles[] = {
    {0, "raised"}, {1, "sunken"}, {2, "bump"}, {3, "etched"}};
constexpr FieldDescription kEdgeLook[] = {
    Choice("Style", kEdgeStyles, "0 .. 3; other: the face colour only", "the frame's look"),
    Integer("Thickness", "0 and more",
            "styles 0, 1: the number of bevel rings; 2, 3: the inner bevel's inset"),
};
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
constexpr FieldDescription kEditText[] = {
    Text("Text", kParameterLength, "0 .. 255 characters", "the text at first"),
};
constexpr FieldDescription kEditSpare[] = {
    Text("Spare", kParameterLength, "any", "not used (give '')"),
};
constexpr ParameterDescription kEditParameters[] = {
    kPlace,
    Integers("size,-,bold", "the letters", kEditFont),
    TextParameter("text", "the text at first", kEditText),
    TextParameter("-", "not used", kEditSpare),
    TextParameter("command", "run whenever the box loses the focus (at most 63 characters)",
                  kCommandField),
};
constexpr ChannelDescription kEditChannels[] = {
    {ChannelMethod::kGetString, "any", "the box's text (its first 253 characters)"},
    {ChannelMethod::kSetString, "any", "the box shows s; runs no command"},
    {ChannelMethod::kGetValue, "any", "the text read as a number"},
    {ChannelMethod::kSetValue, "any",
     "the box shows v written without trailing zeros; runs no command"},
};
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

// ---- GeoButton

constexpr FieldDescription kGeoCaption[] = {
    Text("Caption", kParameterLength, "0 .. 255 characters",
         "before the last '/' in state 0, after it in state 1"),
};
constexpr ChoiceDescription kGeoShapes[] = {
    {0, "box"},           {1, "oval"},        {2, "rounded box"},   {3, "diamond"},
    {4, "slanted box"},   {5, "triangle up"}, {6, "triangle down"}, {7, "triangle right"},
    {8, "triangle left"}, {9, "hexagon"},     {10, "star"},         {11, "pictogram"},
    {12, "pad"},          {13, "keypad"},
};
constexpr FieldDescription kGeoLook[] = {
    Choice("Shape", kGeoShapes, "0 .. 13; other: nothing drawn", "the button's shape"),
    Colour("FaceColor", "the face colour"),
    Colour("TextColor", "the caption's colour"),
    Integer("Depth", "any; the amount is 50 x depth modulo 256", "depth of the shading"),
};
constexpr ParameterDescription kGeoButtonParameters[] = {
    kPlace,
    kFontParameter,
    TextParameter("off text/on text", "the caption of each state", kGeoCaption),
    Integers("shape,face,text colour,depth", "the shape and its colours", kGeoLook),
    kCommand,
};

// ---- AppButton

constexpr FieldDescription kAppGlyph[] = {
    Integer("Glyph", "0 .. 21; other: nothing", "kind 0: the pictogram (a glyph code)"),
};
constexpr ChoiceDescription kAppKinds[] = {{0, "pictogram"}, {1, "pad"}, {2, "keypad"}};
constexpr FieldDescription kAppLook[] = {
    Choice("Kind", kAppKinds, "0 .. 2", "pictogram button, direction pad or keypad"),
    Colour("FaceColor", "the face colour"),
    Colour("KeyColor", "kind 2: the keys' colour"),
    Integer("Depth", "any; the amount is 50 x depth modulo 256", "depth of the shading"),
};
constexpr FieldDescription kAppKeys[] = {
    TextList("Keys", ',', kParameterLength,
             "kind 1: seven glyph codes; kind 2: columns, rows, up to 30 labels",
             "kind 1: centre,top,bottom,upper left,upper right,lower left,lower right glyphs; "
             "kind 2: columns,rows,label,label,..."),
};
constexpr ParameterDescription kAppButtonParameters[] = {
    kPlace,
    Integers("glyph", "kind 0: the pictogram", kAppGlyph),
    Integers("kind,face,key colour,depth", "the kind and its colours", kAppLook),
    TextListParameter("text", "kind 1: the pad's glyphs; kind 2: the keypad's grid and labels",
                      kAppKeys),
    kCommand,
};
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
constexpr FieldDescription kGridColumnNames[] = {
    TextList("ColumnNames", ',', kParameterLength, "up to 32 names of up to 31 characters",
             "the column names"),
};
constexpr FieldDescription kGridRowNames[] = {
    TextList("RowNames", ',', kParameterLength, "up to 32 names of up to 31 characters",
             "the row names"),
};
constexpr FieldDescription kGridWidths[] = {
    TextList("ColumnWidths", ',', kParameterLength, "up to 16 numbers; missing or 0: 80",
             "the column widths in pixels"),
};
constexpr ParameterDescription kGridParameters[] = {
    kPlace,
    Integers("bars,columns,name width,name height,row height,rows,size", "the table's layout",
             kGridLayout),
    TextListParameter("name,name,...", "the column names", kGridColumnNames),
    TextListParameter("name,name,...", "the row names", kGridRowNames),
    TextListParameter("width,width,...", "the column widths", kGridWidths),
};
constexpr ChannelDescription kGridChannels[] = {
    {ChannelMethod::kSetString, "any",
     "'c,r,SET,text' stores text in column c, row r (from 1); repaints"},
    {ChannelMethod::kGetString, "1000c + r", "the text of column c, row r"},
};
constexpr MenuItemDescription kGridMenu[] = {
    {"the corner button", 1, "Copy Data", "copies the names and cells as text"},
    {"the corner button", 2, "Screen Copy", "copies the picture"},
};

// ---- Image

constexpr ChoiceDescription kImageModes[] = {{0, "fixed"}, {1, "replaceable"}, {2, "pixels"}};
constexpr FieldDescription kImageMode[] = {
    Choice("Mode", kImageModes, "0 .. 2; negative: 0; above 2: nothing drawn",
           "fixed picture, one the user replaces by clicking, or a pixel image"),
};
constexpr FieldDescription kImagePath[] = {
    Text("Path", kParameterLength, "0 .. 255 characters", "the picture file (BMP or JPEG)"),
};
constexpr ParameterDescription kImageParameters[] = {
    Integers("x,y,w,h", "position and size; the picture is stretched to w x h", kBox),
    Integers("mode", "what the picture is", kImageMode),
    TextParameter("path", "the picture file", kImagePath),
};
constexpr ChannelDescription kImageChannels[] = {
    {ChannelMethod::kGetString, "2", "the picture's path"},
    {ChannelMethod::kSetString, "2", "keeps the path and loads it; repaints"},
    {ChannelMethod::kSetString, "other", "repaints only"},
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
constexpr ChoiceDescription kKnobStyles[] = {
    {0, "knob"}, {1, "switch"}, {2, "double knob"}, {3, "pointer knob"}};
constexpr FieldDescription kKnobRange[] = {
    Number("Min", "any finite number", "the lower end of the range"),
    Number("Max", "any finite number", "the upper end of the range"),
    Number("Value", "any finite number", "the value at first"),
    Number("Step", "any", "the resolution of dragged values"),
    Number("Scale", "any", "the factor between the value and what getICValue returns"),
    Choice("Style", kKnobStyles, "0 .. 3", "the look"),
};
constexpr ParameterDescription kKnobParameters[] = {
    Integers("x,y,w,h", "position and dial size w (h is not used)", kBox),
    Integers("bezel,gap,knob,scale,pointer,divisions", "the dial's rings and colours", kDialRing),
    Numbers("min,max,value,step,scale,style", "range, value, resolution, factor and look",
            kKnobRange),
    TextParameter("command", "run on every release (at most 63 characters)", kCommandField),
};
constexpr ChannelDescription kKnobChannels[] = {
    {ChannelMethod::kGetValue, "any", "scale x the value"},
    {ChannelMethod::kSetValue, "any",
     "the value becomes v / scale, not limited or rounded; repaints; runs no command"},
};
constexpr ChoiceDescription kSwitchStyles[] = {
    {0, "knob"}, {1, "lever"}, {2, "double knob"}, {3, "needle"}};
constexpr FieldDescription kSwitchPosition[] = {
    Choice("Style", kSwitchStyles, "0 .. 3", "the look"),
    Integer("Position", "0 .. N", "the position at first"),
};
constexpr ParameterDescription kRSwitchParameters[] = {
    Integers("x,y,w,h", "position and dial size w (h is not used)", kBox),
    Integers("bezel,gap,knob,scale,pointer,divisions",
             "the dial's rings and colours; N is the highest position", kDialRing),
    Integers("style,position", "the look and the position at first", kSwitchPosition),
    TextParameter("command", "run on every release (at most 63 characters)", kCommandField),
};
constexpr ChannelDescription kRSwitchChannels[] = {
    {ChannelMethod::kGetValue, "any", "the position"},
    {ChannelMethod::kSetValue, "any",
     "the position becomes v (not limited or rounded); repaints; runs no command"},
};

// ---- Font

constexpr FieldDescription kFontText[] = {
    Text("Text", kParameterLength, "0 .. 255 characters", "the label"),
};
constexpr ChoiceDescription kFontAlignChoices[] = {{0, "start"}, {1, "centre"}, {2, "end"}};
constexpr FieldDescription kFontLabelFont[] = {
    Integer("FontSize", "1 and more", "the text's size in points"),
    Choice("Align", kFontAlignChoices, "0 .. 2; other: background only",
           "where the text sits along its direction"),
    Choice("FontStyle", kFontStyleChoices, "0 .. 4", "the text's style"),
};
constexpr ChoiceDescription kFontDirections[] = {
    {0, "lying"}, {1, "reading upward"}, {2, "reading downward"}};
constexpr FieldDescription kFontLook[] = {
    Choice("Direction", kFontDirections, "0 .. 2; other: nothing drawn", "the text's direction"),
    Colour("BackColor", "the background colour"),
    Colour("TextColor", "the text's colour"),
    Integer("Shade", "any; the amount is 50 x shade modulo 256; 0 flat", "shading strength"),
};
constexpr ParameterDescription kFontParameters[] = {
    kPlace,
    Integers("size,align,font style", "the text's font", kFontLabelFont),
    TextParameter("text", "the label", kFontText),
    Integers("direction,back,text colour,shade", "direction and colours", kFontLook),
};

// ---- LAMP

constexpr ChoiceDescription kLampStyles[] = {
    {0, "round"}, {1, "square"}, {2, "three in a row"}, {3, "three in a column"}};
constexpr FieldDescription kLampLook[] = {
    Colour("Color0", "the lamp's colour in state 0"),
    Colour("Color1", "the lamp's colour in state 1"),
    Colour("Color2", "the colour in state 2 (styles 0, 1: every state above 1)"),
    Colour("FrameColor", "the background and bezel colour"),
    Integer("Value", "any whole number", "the state at first"),
    Choice("Style", kLampStyles, "0 .. 3; negative: p2 passed on unchanged", "the look"),
};
constexpr ParameterDescription kLampParameters[] = {
    kPlace,
    Integers("colour 0,colour 1,colour 2,frame,value,style", "colours, state and look", kLampLook),
};
constexpr ChannelDescription kLampChannels[] = {
    {ChannelMethod::kSetValue, "any", "the state becomes v truncated toward zero; repaints"},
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
constexpr FieldDescription kRMeterRange[] = {
    Number("Min", "any", "the lower end of the scale"),
    Number("Max", "any", "the upper end of the scale"),
    Number("Value", "any", "the value at first (before dividing)"),
    Number("Low", "any", "the green zone ends here, the yellow one begins"),
    Number("High", "any", "the yellow zone ends here, the red one begins"),
    Number("Divisor", "any; 0 shows the value itself", "the needle shows value / divisor"),
    Choice("Bezel", kRMeterBezels, "exactly 0 or 1; other: no ring", "the ring"),
};
constexpr ParameterDescription kRMeterParameters[] = {
    Integers("x,y,w,h", "position and diameter w (h is not used)", kBox),
    Integers("m1,m2,back,scale,needle,zone", "margins, colours, zone width", kRMeterLook),
    Numbers("min,max,value,low,high,divisor,bezel", "range, value, zones, divisor, bezel",
            kRMeterRange),
};

// ---- ScrollBar

constexpr ChoiceDescription kScrollStyles[] = {
    {0, "vertical slider"},     {1, "horizontal slider"}, {2, "wedge"},
    {3, "horizontal range"},    {4, "vertical range"},    {5, "horizontal scroll bar"},
    {6, "vertical scroll bar"},
};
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
constexpr FieldDescription kScrollRange[] = {
    Number("Min", "any", "the lower end of the range"),
    Number("Max", "any", "the upper end of the range"),
    Number("Value", "any", "value 1: the thumb (the first of a range slider)"),
    Number("Value2", "any", "value 2: the second thumb of a range slider"),
    Number("Step", "any", "the resolution of dragged values"),
    Number("Scale", "any", "the factor between position and value"),
};
constexpr ParameterDescription kScrollBarParameters[] = {
    kPlace,
    Integers("border,A,B,C,-,back,ticks,style", "frame, colours, ticks and look", kScrollLook),
    Numbers("min,max,value 1,value 2,step,scale", "range, values, resolution and factor",
            kScrollRange),
    TextParameter("command", "run on every release (at most 63 characters)", kCommandField),
};
constexpr ChannelDescription kScrollBarChannels[] = {
    {ChannelMethod::kGetValue, "0", "value 1"},
    {ChannelMethod::kGetValue, "1", "value 2"},
    {ChannelMethod::kSetValue, "0, 1",
     "stores v unchanged, moves the thumb and repaints; runs no command"},
    {ChannelMethod::kSetValue, "other", "repaints only"},
};

// ---- Meter

constexpr ChoiceDescription kMeterStyles[] = {
    {0, "arc at the top"},    {1, "arc to the right"},  {2, "arc to the left"},  {3, "round gauge"},
    {4, "upper half circle"}, {5, "right half circle"}, {6, "left half circle"},
};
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
constexpr FieldDescription kMeterRange[] = {
    Number("Min", "any", "the lower end of the scale"),
    Number("Max", "any", "the upper end of the scale"),
    Number("Value", "any", "the value at first"),
    Colour("LowColor", "the band's colour at the minimum end"),
    Colour("HighColor", "the band's colour at the maximum end"),
    Number("BandWidth", "any", "the band's width in pixels"),
    Choice("Border", kFrameChoices, "exactly 1 .. 3; other: none", "the frame"),
};
constexpr ParameterDescription kMeterParameters[] = {
    Integers("x,y,w,h", "position, and the size the scale's radius comes from", kBox),
    Integers("marginX,marginY,back,scale,needle,-,-,style", "margins, colours and layout",
             kMeterLook),
    Numbers("min,max,value,low,high,band,border", "range, value, band and border", kMeterRange),
};
constexpr ChannelDescription kMeterChannels[] = {
    {ChannelMethod::kSetValue, "any", "stores v and repaints"},
    {ChannelMethod::kGetValue, "any", "the value, held to the range when it painted"},
};

// ---- Tempature and DigitalMeter

constexpr FieldDescription kTubeMargins[] = {
    Integer("MarginLeft", "any", "margin left of the tube, in pixels"),
    Integer("MarginRight", "any", "margin right of the tube, in pixels"),
    Integer("MarginTop", "any", "margin above the tube, in pixels"),
    Integer("MarginBottom", "any", "margin below the tube, in pixels"),
};
constexpr ChoiceDescription kTempatureStyles[] = {
    {1, "thermometer with bulb"}, {2, "thermometer"},     {3, "horizontal bar"},
    {4, "vertical tape"},         {5, "horizontal tape"},
};
constexpr FieldDescription kTempatureLook[] = {
    Colour("BackColor", "the background colour"),
    Colour("TubeColor", "the empty tube's colour"),
    Colour("BarColor", "colour of the column, the bulb and the tape markers"),
    Colour("ScaleColor", "colour of ticks and labels"),
    Integer("Divisions", "any", "the number of tick divisions N"),
    Choice("Border", kFrameChoices, "1 .. 3; other: none", "the frame"),
    Choice("Style", kTempatureStyles, "1 .. 5; other: background and frame only", "the look"),
};
constexpr FieldDescription kScaleRange[] = {
    Number("Min", "any", "the lower end of the scale"),
    Number("Max", "any", "the upper end of the scale"),
    Number("Value", "any", "the value at first"),
    Number("Divisor", "any; 0 shows the value itself", "the drawing shows value / divisor"),
};
constexpr ParameterDescription kTempatureParameters[] = {
    kPlace,
    Integers("left,right,top,bottom", "margins around the tube", kTubeMargins),
    Integers("back,tube,bar,scale,divisions,border,style", "colours, ticks, frame, look",
             kTempatureLook),
    Numbers("min,max,value,divisor", "range, value, divisor", kScaleRange),
};
constexpr ChoiceDescription kTapeStyles[] = {
    {-3, "thermometer with bulb"}, {-2, "thermometer"},    {-1, "horizontal bar"},
    {0, "vertical tape"},          {1, "horizontal tape"},
};
constexpr FieldDescription kTapeLook[] = {
    Colour("BackColor", "the background colour"),
    Colour("TubeColor", "colour of the scale's background strip"),
    Colour("BarColor", "colour of the two arrows"),
    Colour("ScaleColor", "colour of ticks and labels"),
    Integer("Divisions", "any", "N: a minor tick every L / (2N) pixels"),
    Choice("Border", kFrameChoices, "1 .. 3; other: none", "the frame"),
    Choice("Style", kTapeStyles, "-3 .. 1", "the look"),
};
constexpr ParameterDescription kDigitalMeterParameters[] = {
    kPlace,
    Integers("left,right,top,bottom", "margins (not used by the tapes)", kTubeMargins),
    Integers("back,tube,bar,scale,divisions,border,style", "colours, ticks, frame, look",
             kTapeLook),
    Numbers("min,max,value,divisor", "range, value, divisor", kScaleRange),
};

// ---- XButton and Select

constexpr FieldDescription kCaptions[] = {
    TextList("Captions", '#', kParameterLength, "0 .. 255 characters",
             "the captions; a missing one repeats the one before"),
};
constexpr ChoiceDescription kXButtonLooks[] = {{0, "horizontal buttons"},
                                               {1, "vertical buttons"},
                                               {2, "horizontal list"},
                                               {3, "vertical list"}};
constexpr FieldDescription kXButtonLook[] = {
    Choice("Look", kXButtonLooks, "0 .. 3; other: nothing drawn", "the look"),
    Colour("FaceColor", "the face colour"),
    Colour("TextColor", "the captions' colour"),
    Integer("Depth", "any; the amount is 50 x depth modulo 256", "depth of the shading"),
    Integer("Count", "0 .. 1024", "the number of items N", 0, 1024),
    Integer("Selected", "any", "the item selected at first, from 0"),
};
constexpr ParameterDescription kXButtonParameters[] = {
    Integers("x,y,w,h", "looks 0, 1: the whole bar; looks 2, 3: one item", kBox),
    kFontParameter,
    TextListParameter("A#B#C...", "the captions, separated by '#'", kCaptions),
    Integers("look,face,text colour,depth,N,selected", "look, colours, items and selection",
             kXButtonLook),
    kCommand,
};
constexpr FieldDescription kSelectLook[] = {
    Choice("Look", kXButtonLooks, "0 .. 3; other: nothing drawn", "the look"),
    Colour("FaceColor", "the face colour"),
    Colour("TextColor", "the captions' colour"),
    Integer("Count", "0 .. 1024", "the number of items N", 0, 1024),
    Integer("Selected", "any", "the item selected at first, from 0"),
};
constexpr ParameterDescription kSelectParameters[] = {
    Integers("x,y,w,h", "looks 2, 3: the whole list; looks 0, 1: one item", kBox),
    kFontParameter,
    TextListParameter("A#B#C...", "the captions, separated by '#'", kCaptions),
    Integers("look,face,text colour,N,selected", "look, colours, items and selection", kSelectLook),
    kCommand,
};

// ---- LED and Progress

constexpr ChoiceDescription kLedAligns[] = {{0, "left"}, {1, "right"}};
constexpr FieldDescription kLedLook[] = {
    Colour("BackColor", "colour of the display inside the frame"),
    Colour("DigitColor", "colour of the lit segments"),
    Integer("Cells", "1 and more", "the number of digit cells", 1, 1024),
    Choice("Align", kLedAligns, "0, 1; other: no digits", "the number's alignment"),
};
constexpr FieldDescription kShownValue[] = {
    Number("Value", "any", "the number shown at first"),
};
constexpr ParameterDescription kLedParameters[] = {
    kPlace,
    Integers("background,digits colour,cells,align", "colours, cells, alignment", kLedLook),
    Numbers("value", "the number shown at first", kShownValue),
};
constexpr ChannelDescription kLedChannels[] = {
    {ChannelMethod::kSetValue, "any", "stores v exactly and repaints"},
    {ChannelMethod::kGetValue, "any", "the number last stored"},
};
constexpr ChoiceDescription kProgressModes[] = {
    {0, "digits"}, {1, "bar"}, {2, "wedge right"}, {3, "wedge up"}};
constexpr FieldDescription kProgressLook[] = {
    Choice("Mode", kProgressModes, "0 .. 3; other: background only", "the look"),
    Colour("Color1", "bar: the bar; wedges: the empty wedge; digits: the background"),
    Colour("Color2", "bar: the text; wedges: the filled wedge and text; digits: the segments"),
    Integer("Color3", "a colour code, or digits: the cells",
            "bar: the track; wedges: the background; digits: the number of cells"),
};
constexpr ParameterDescription kProgressParameters[] = {
    kPlace,
    Integers("mode,colour 1,colour 2,colour 3", "the look and its colours", kProgressLook),
    Numbers("value", "the number shown at first", kShownValue),
};

// ---- WaveForm

constexpr ChoiceDescription kWaveModes[] = {{0, "one sample a column"}, {1, "N stretched"}};
constexpr FieldDescription kWaveLook[] = {
    Integer("Margin", "0 .. 16384", "the plot's left edge in pixels", 0, kMaxSide),
    Choice("Mode", kWaveModes, "0, 1; other: grid and labels only", "the plot mode"),
    Integer("SampleCount", "any", "mode 1: the samples shown"),
    Colour("BackColor", "the background colour"),
    Colour("GridColor", "colour of the grid and the labels"),
    Colour("TraceColor", "the trace's colour"),
};
constexpr FieldDescription kWaveRange[] = {
    Number("YMin", "any", "the lower end of the vertical range at zoom 1"),
    Number("YMax", "any", "the upper end of the vertical range at zoom 1"),
};
constexpr ParameterDescription kWaveFormParameters[] = {
    kPlace,
    Integers("margin,mode,N,back,grid,trace", "margin, mode and colours", kWaveLook),
    Numbers("min,max", "the vertical range at zoom 1", kWaveRange),
};
constexpr ChannelDescription kWaveFormChannels[] = {
    {ChannelMethod::kArray, "any",
     "setICArray gives the plot its samples, dt and x0 and repaints; getICArray, "
     "getICArraySize, getICArrayDT and getICArrayX0 read them back"},
};
constexpr MenuItemDescription kWaveFormMenu[] = {
    {"the table button", 1, "Copy Screen(Color)", "copies the picture"},
    {"the table button", 2, "Copy Screen(Mono)", "copies the picture, black on white"},
    {"the table button", 3, "Copy Data", "copies the samples as text"},
};

// The kinds, in the factory's order: one row a kind, its description then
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
     RewriteButtonLayout},
    {"Arrow",
     "a decorative arrow",
     nullptr,
     kArrowParameters,
     {},
     {},
     {},
     "CICArrow",
     1,
     RewriteArrow},
    {"Digital",
     "a number with up and down buttons",
     "after each click",
     kDigitalParameters,
     kDigitalChannels,
     {},
     {},
     "CICDigital",
     4,
     RewriteDigital},
    {"COMBOX",
     "a drop-down list",
     "after a menu choice",
     kComboParameters,
     kComboChannels,
     kComboMenu,
     {},
     "CICComboBox",
     4,
     RewriteComboBox},
    {"EdgeLine",
     "a 3-D frame that groups instruments",
     nullptr,
     kEdgeLineParameters,
     {},
     {},
     {},
     "CICEdgeLine",
     2,
     RewriteNone},
    {"EDIT",
     "a text entry box",
     "whenever the box loses the focus",
     kEditParameters,
     kEditChannels,
     {},
     kEditKeys,
     "CICEdit",
     5,
     RewriteEdit},
    {"GeoButton",
     "shaped buttons: box, oval, diamond, triangles, hexagon, star",
     "on every press",
     kGeoButtonParameters,
     kStateChannels,
     {},
     {},
     "CICGeoButton",
     5,
     RewriteGeoButton},
    {"AppButton",
     "pictogram button, direction pad, keypad",
     "on every press",
     kAppButtonParameters,
     kAppButtonChannels,
     {},
     {},
     "CICGeoButton",
     5,
     RewriteAppButton},
    {"Gird", "a table of up to 16 x 16 cells", nullptr, kGridParameters, kGridChannels, kGridMenu,
     kEntryKeys, "CICGrid", 5, RewriteGrid},
    {"Image",
     "a BMP or JPEG picture",
     nullptr,
     kImageParameters,
     kImageChannels,
     {},
     {},
     "CICIcon",
     3,
     RewriteImage},
    {"Knob",
     "rotary knobs and switches, turned with the mouse",
     "on every release",
     kKnobParameters,
     kKnobChannels,
     {},
     {},
     "CICKnob",
     4,
     RewriteKnob},
    {"RSwitch",
     "a rotary switch of whole positions",
     "on every release",
     kRSwitchParameters,
     kRSwitchChannels,
     {},
     {},
     "CICKnob",
     4,
     RewriteRSwitch},
    {"Font",
     "a text label, lying or turned",
     nullptr,
     kFontParameters,
     {},
     {},
     {},
     "CICFont",
     4,
     RewriteNone},
    {"LAMP",
     "single and triple signal lamps",
     nullptr,
     kLampParameters,
     kLampChannels,
     {},
     {},
     "CICLamp",
     2,
     RewriteLamp},
    {"RMeter",
     "a round meter with coloured zones",
     nullptr,
     kRMeterParameters,
     kStoredValueChannels,
     {},
     {},
     "CICRMeter",
     3,
     RewriteRMeter},
    {"ScrollBar",
     "sliders, range sliders, a wedge, scroll bars",
     "on every release",
     kScrollBarParameters,
     kScrollBarChannels,
     {},
     {},
     "CICScrollBar",
     4,
     RewriteScrollBar},
    {"Meter",
     "needle gauges in seven layouts",
     nullptr,
     kMeterParameters,
     kMeterChannels,
     {},
     {},
     "CICMeter",
     3,
     RewriteMeter},
    {"Tempature",
     "thermometers and a bar scale",
     nullptr,
     kTempatureParameters,
     kStoredValueChannels,
     {},
     {},
     "CICTempatureMeter",
     4,
     RewriteTempatureScale},
    {"DigitalMeter",
     "moving tape scales",
     nullptr,
     kDigitalMeterParameters,
     kStoredValueChannels,
     {},
     {},
     "CICTempatureMeter",
     4,
     RewriteDigitalMeter},
    {"Select",
     "a list of check boxes, one of them crossed",
     "on every press",
     kSelectParameters,
     kIndexChannels,
     {},
     {},
     "CICXButton",
     5,
     RewriteSelect},
    {"XButton",
     "a bar of buttons, one of them selected",
     "on every press",
     kXButtonParameters,
     kIndexChannels,
     {},
     {},
     "CICXButton",
     5,
     RewriteXButton},
    {"LED",
     "a seven-segment number",
     nullptr,
     kLedParameters,
     kLedChannels,
     {},
     {},
     "CICLed",
     3,
     RewriteLed},
    {"Progress",
     "a percentage bar or wedge",
     nullptr,
     kProgressParameters,
     kLedChannels,
     {},
     {},
     "CICLed",
     3,
     RewriteProgress},
    {"WaveForm",
     "a plot of an array, with cursor read-out and copies",
     nullptr,
     kWaveFormParameters,
     kWaveFormChannels,
     kWaveFormMenu,
     {},
     "CICWaveForm",
     3,
     RewriteWaveForm},
};
static_assert(std::size(kKinds) == kKindCount, "one row a kind");

}  // namespace
}  // namespace kinds

std::span<const KindDescription, kKindCount> KindDescriptions() {
    return std::span<const KindDescription, kKindCount>(kinds::kKinds);
}

const KindDescription* FindKindDescription(const char* key) {
    for (const KindDescription& kind : kinds::kKinds)
        if (MatchTypeKey(key, kind.key) == 0) return &kind;
    return nullptr;
}
