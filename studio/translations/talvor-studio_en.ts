<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>FailureMessage</name>
    <message>
        <source>The drawing cannot be opened.</source>
        <translation>The drawing cannot be opened.</translation>
    </message>
    <message>
        <source>The drawing cannot be read.</source>
        <translation>The drawing cannot be read.</translation>
    </message>
    <message>
        <source>The output file cannot be created.</source>
        <translation>The output file cannot be created.</translation>
    </message>
    <message>
        <source>The output file cannot be written.</source>
        <translation>The output file cannot be written.</translation>
    </message>
    <message>
        <source>The output would replace the drawing itself.</source>
        <translation>The output would replace the drawing itself.</translation>
    </message>
    <message>
        <source>This is a binary DXF file; only text DXF can be converted.</source>
        <translation>This is a binary DXF file; only text DXF can be converted.</translation>
    </message>
    <message>
        <source>This is not a text DXF file.</source>
        <translation>This is not a text DXF file.</translation>
    </message>
    <message>
        <source>A line is too long.</source>
        <translation>A line is too long.</translation>
    </message>
    <message>
        <source>A group code is not a number.</source>
        <translation>A group code is not a number.</translation>
    </message>
    <message>
        <source>An entity is too large.</source>
        <translation>An entity is too large.</translation>
    </message>
    <message>
        <source>The drawing ends before an ENTITIES section.</source>
        <translation>The drawing ends before an ENTITIES section.</translation>
    </message>
    <message>
        <source>The drawing ends inside the ENTITIES section (no ENDSEC).</source>
        <translation>The drawing ends inside the ENTITIES section (no ENDSEC).</translation>
    </message>
    <message>
        <source>The drawing ends without the end-of-file marker (0/EOF).</source>
        <translation>The drawing ends without the end-of-file marker (0/EOF).</translation>
    </message>
    <message>
        <source>A LINE coordinate is not a number.</source>
        <translation>A LINE coordinate is not a number.</translation>
    </message>
    <message>
        <source>A number of the entity&apos;s geometry is not a number.</source>
        <translation>A number of the entity&apos;s geometry is not a number.</translation>
    </message>
    <message>
        <source>A LINE is too long to compute (coordinates out of range).</source>
        <translation>A LINE is too long to compute (coordinates out of range).</translation>
    </message>
    <message>
        <source>The bridge plan does not fit the drawing.</source>
        <translation>The bridge plan does not fit the drawing.</translation>
    </message>
    <message>
        <source>A handle is too large.</source>
        <translation>A handle is too large.</translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation>The conversion was cancelled.</translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation>The conversion failed.</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Line: %1</source>
        <translation>Line: %1</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>The file cannot be used.</source>
        <translation>The file cannot be used.</translation>
    </message>
    <message>
        <source>The bridges are narrower than the drawing&apos;s coordinates resolve: widen Bridge width, or check the drawing&apos;s units.</source>
        <translation>The bridges are narrower than the drawing&apos;s coordinates resolve: widen Bridge width, or check the drawing&apos;s units.</translation>
    </message>
    <message>
        <source>A part would fall free of the sheet.</source>
        <translation>A part would fall free of the sheet.</translation>
    </message>
</context>
<context>
    <name>PresetStore</name>
    <message>
        <source>Design defaults</source>
        <translation>Design defaults</translation>
    </message>
    <message>
        <source>Sheet parts</source>
        <translation>Sheet parts</translation>
    </message>
    <message>
        <source>A preset needs a name.</source>
        <translation>A preset needs a name.</translation>
    </message>
    <message>
        <source>%1 is a built-in preset; choose another name.</source>
        <translation>%1 is a built-in preset; choose another name.</translation>
    </message>
    <message>
        <source>The settings are not valid: see the marked fields.</source>
        <translation>The settings are not valid: see the marked fields.</translation>
    </message>
    <message>
        <source>Only a preset of your own can be renamed.</source>
        <translation>Only a preset of your own can be renamed.</translation>
    </message>
    <message>
        <source>A preset named %1 is there already.</source>
        <translation>A preset named %1 is there already.</translation>
    </message>
    <message>
        <source>%1 is a built-in preset: it stays.</source>
        <translation>%1 is a built-in preset: it stays.</translation>
    </message>
    <message>
        <source>There is no preset named %1.</source>
        <translation>There is no preset named %1.</translation>
    </message>
    <message>
        <source>Thin sheet, by size</source>
        <translation>Thin sheet, by size</translation>
    </message>
</context>
<context>
    <name>WarningTexts</name>
    <message>
        <source>The drawing has no ENTITIES section: it is saved as it is, its inserted blocks bridged.</source>
        <translation>The drawing has no ENTITIES section: it is saved as it is, its inserted blocks bridged.</translation>
    </message>
    <message>
        <source>The drawing has no ENTITIES section: it is saved as it is.</source>
        <translation>The drawing has no ENTITIES section: it is saved as it is.</translation>
    </message>
    <message>
        <source>%1 not bridged: tick their kinds under Kinds.</source>
        <translation>%1 not bridged: tick their kinds under Kinds.</translation>
    </message>
    <message>
        <source>No entity reaches Threshold 1 (%1): the longest is %2 long. Lower the thresholds, or check the drawing&apos;s units (%3).</source>
        <translation>No entity reaches Threshold 1 (%1): the longest is %2 long. Lower the thresholds, or check the drawing&apos;s units (%3).</translation>
    </message>
    <message>
        <source>Block %1 not bridged: its inserts scale it differently, or unevenly.</source>
        <translation>Block %1 not bridged: its inserts scale it differently, or unevenly.</translation>
    </message>
    <message>
        <source>%1 blocks not bridged: their inserts scale them differently, or unevenly (the first, %2).</source>
        <translation>%1 blocks not bridged: their inserts scale them differently, or unevenly (the first, %2).</translation>
    </message>
    <message>
        <source>Nothing was bridged: the drawing has none of the chosen Kinds in model space on the layers chosen (%1 entities on layers left out by Layers or Excluded layers).</source>
        <translation>Nothing was bridged: the drawing has none of the chosen Kinds in model space on the layers chosen (%1 entities on layers left out by Layers or Excluded layers).</translation>
    </message>
    <message>
        <source>Nothing was bridged: the drawing has none of the chosen Kinds in model space.</source>
        <translation>Nothing was bridged: the drawing has none of the chosen Kinds in model space.</translation>
    </message>
    <message>
        <source>The drawing looks bridged already: %1 gaps of width %2 found.</source>
        <translation>The drawing looks bridged already: %1 gaps of width %2 found.</translation>
    </message>
    <message>
        <source>%1 contours edited by hand match no contour of the drawing (it changed since): they are bridged by the rule.</source>
        <translation>%1 contours edited by hand match no contour of the drawing (it changed since): they are bridged by the rule.</translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s) left out: on stretches another cut follows, where a gap would hold nothing.</source>
        <translation>
            <numerusform>%n bridge left out: on a stretch another cut follows, where a gap would hold nothing.</numerusform>
            <numerusform>%n bridges left out: on stretches another cut follows, where a gap would hold nothing.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s) left out: no place on their stretch keeps the Corner clearance (%1).</source>
        <translation>
            <numerusform>%n bridge left out: no place on its stretch keeps the Corner clearance (%1).</numerusform>
            <numerusform>%n bridges left out: no place on their stretch keeps the Corner clearance (%1).</numerusform>
        </translation>
    </message>
    <message>
        <source>The drawing names %1, but its lengths are taken as %2, as its plan says.</source>
        <translation>The drawing names %1, but its lengths are taken as %2, as its plan says.</translation>
    </message>
    <message numerus="yes">
        <source>The plan lists %n contour(s) twice: the later record of each is taken.</source>
        <translation>
            <numerusform>The plan lists %n contour twice: its later record is taken.</numerusform>
            <numerusform>The plan lists %n contours twice: the later record of each is taken.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s) placed by hand overlap others: each is cut as one gap with them.</source>
        <translation>
            <numerusform>%n bridge placed by hand overlaps another: it is cut as one gap with it.</numerusform>
            <numerusform>%n bridges placed by hand overlap others: each is cut as one gap with them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n contour(s) are left whole: their bridges placed by hand would cut all of them away. Remove some of their bridges.</source>
        <translation>
            <numerusform>%n contour is left whole: its bridges placed by hand would cut all of it away. Remove some of its bridges.</numerusform>
            <numerusform>%n contours are left whole: their bridges placed by hand would cut all of them away. Remove some of their bridges.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n free end(s) of open contours, where a contour did not join: marked orange in the view.</source>
        <translation>
            <numerusform>%n free end of an open contour, where a contour did not join: marked orange in the view.</numerusform>
            <numerusform>%n free ends of open contours, where a contour did not join: marked orange in the view.</numerusform>
        </translation>
    </message>
    <message>
        <source>none given</source>
        <translation>none given</translation>
    </message>
    <message>
        <source>The drawing names no units: its lengths are taken as %1; say otherwise in the drawing&apos;s units box on the status bar.</source>
        <translation>The drawing names no units: its lengths are taken as %1; say otherwise in the drawing&apos;s units box on the status bar.</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>inches</translation>
    </message>
    <message>
        <source>feet</source>
        <translation>feet</translation>
    </message>
    <message>
        <source>millimetres</source>
        <translation>millimetres</translation>
    </message>
    <message>
        <source>centimetres</source>
        <translation>centimetres</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>metres</translation>
    </message>
    <message>
        <source>The hand edit of a %1 contour on layer %2 at (%3, %4), %5 long, matches no contour of the drawing: it is marked dashed in the view, and the rule bridges the drawing there.</source>
        <translation>The hand edit of a %1 contour on layer %2 at (%3, %4), %5 long, matches no contour of the drawing: it is marked dashed in the view, and the rule bridges the drawing there.</translation>
    </message>
    <message>
        <source>… and %1 more hand edits that match no contour.</source>
        <translation>… and %1 more hand edits that match no contour.</translation>
    </message>
    <message>
        <source>Inserted block %1 holds cut geometry that is not bridged: tick Bridge blocks.</source>
        <translation>Inserted block %1 holds cut geometry that is not bridged: tick Bridge blocks.</translation>
    </message>
    <message>
        <source>%1 inserted blocks hold cut geometry that is not bridged (the first, %2): tick Bridge blocks.</source>
        <translation>%1 inserted blocks hold cut geometry that is not bridged (the first, %2): tick Bridge blocks.</translation>
    </message>
    <message numerus="yes">
        <source>%n contour(s) with bridges placed by hand are bridged by the rule: bridges by hand apply to joined contours. Tick Join contours to use them; they stay in the plan.</source>
        <translation>
            <numerusform>%n contour with bridges placed by hand is bridged by the rule: bridges by hand apply to joined contours. Tick Join contours to use them; they stay in the plan.</numerusform>
            <numerusform>%n contours with bridges placed by hand are bridged by the rule: bridges by hand apply to joined contours. Tick Join contours to use them; they stay in the plan.</numerusform>
        </translation>
    </message>
    <message>
        <source>$INSUNITS is no number</source>
        <translation>$INSUNITS is no number</translation>
    </message>
    <message>
        <source>%1 not bridged: %2 (the first at line %3).</source>
        <translation>%1 not bridged: %2 (the first at line %3).</translation>
    </message>
    <message>
        <source>it has fewer than two vertices</source>
        <translation>it has fewer than two vertices</translation>
    </message>
    <message>
        <source>it is given by fit points only, which make no curve to follow</source>
        <translation>it is given by fit points only, which make no curve to follow</translation>
    </message>
    <message>
        <source>it is too large to bridge</source>
        <translation>it is too large to bridge</translation>
    </message>
    <message>
        <source>its axis ratio is not above 0 and at most 1</source>
        <translation>its axis ratio is not above 0 and at most 1</translation>
    </message>
    <message>
        <source>its extrusion has no direction</source>
        <translation>its extrusion has no direction</translation>
    </message>
    <message>
        <source>its length cannot be measured</source>
        <translation>its length cannot be measured</translation>
    </message>
    <message>
        <source>its major axis has no length</source>
        <translation>its major axis has no length</translation>
    </message>
    <message>
        <source>its radius is not above 0</source>
        <translation>its radius is not above 0</translation>
    </message>
    <message>
        <source>its vertices do not share one Z: it is no flat outline</source>
        <translation>its vertices do not share one Z: it is no flat outline</translation>
    </message>
    <message>
        <source>its weights are too small to compute with</source>
        <translation>its weights are too small to compute with</translation>
    </message>
    <message>
        <source>%1 too short for a bridge (Threshold 1)</source>
        <translation>%1 too short for a bridge (Threshold 1)</translation>
    </message>
    <message>
        <source>%1 whose bridges the Corner clearance left out</source>
        <translation>%1 whose bridges the Corner clearance left out</translation>
    </message>
    <message>
        <source>%1 whose bridges were left out on stretches cut twice</source>
        <translation>%1 whose bridges were left out on stretches cut twice</translation>
    </message>
    <message>
        <source>%1 left without a gap by bridges placed by hand</source>
        <translation>%1 left without a gap by bridges placed by hand</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>%n part(s) would fall free, no gap holding them to the sheet: %1.</source>
        <translation>
            <numerusform>%n part would fall free, no gap holding it to the sheet: %1.</numerusform>
            <numerusform>%n parts would fall free, no gap holding them to the sheet: %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 held only by parts that fall themselves</source>
        <translation>%1 held only by parts that fall themselves</translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s) left out: with them the gaps would take more than a quarter of their contour.</source>
        <translation>
            <numerusform>%n bridge left out: with it the gaps would take more than a quarter of its contour.</numerusform>
            <numerusform>%n bridges left out: with them the gaps would take more than a quarter of their contour.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n open path(s) left without bridges: by part size, a path that bounds no part (an engraving, a centre line) gets none.</source>
        <translation>
            <numerusform>%n open path left without bridges: by part size, a path that bounds no part (an engraving, a centre line) gets none.</numerusform>
            <numerusform>%n open paths left without bridges: by part size, a path that bounds no part (an engraving, a centre line) gets none.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n part(s) left without bridges by their size class (or larger than every class): free, as the classes say.</source>
        <translation>
            <numerusform>%n part left without bridges by its size class (or larger than every class): free, as the classes say.</numerusform>
            <numerusform>%n parts left without bridges by their size classes (or larger than every class): free, as the classes say.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>talvor::BridgeEditor</name>
    <message>
        <source>&amp;Select bridges</source>
        <translation>&amp;Select bridges</translation>
    </message>
    <message>
        <source>&amp;Add bridge</source>
        <translation>&amp;Add bridge</translation>
    </message>
    <message>
        <source>&amp;Move bridge</source>
        <translation>&amp;Move bridge</translation>
    </message>
    <message>
        <source>&amp;Remove bridge</source>
        <translation>&amp;Remove bridge</translation>
    </message>
    <message>
        <source>&amp;Delete selected bridges</source>
        <translation>&amp;Delete selected bridges</translation>
    </message>
    <message>
        <source>&amp;Back to the rule</source>
        <translation>&amp;Back to the rule</translation>
    </message>
    <message>
        <source>Add bridge</source>
        <translation>Add bridge</translation>
    </message>
    <message>
        <source>Remove bridge</source>
        <translation>Remove bridge</translation>
    </message>
    <message>
        <source>Move bridge</source>
        <translation>Move bridge</translation>
    </message>
    <message>
        <source>Remove selected bridges</source>
        <translation>Remove selected bridges</translation>
    </message>
    <message>
        <source>Back to the rule</source>
        <translation>Back to the rule</translation>
    </message>
    <message>
        <source>Bridges: %1</source>
        <translation>Bridges: %1</translation>
    </message>
    <message>
        <source>Two of its gaps overlap: they merge into one.</source>
        <translation>Two of its gaps overlap: they merge into one.</translation>
    </message>
    <message>
        <source>A gap runs past the contour&apos;s end.</source>
        <translation>A gap runs past the contour&apos;s end.</translation>
    </message>
    <message>
        <source>Bridges are placed by hand on joined contours: turn on Join contours in the settings.</source>
        <translation>Bridges are placed by hand on joined contours: turn on Join contours in the settings.</translation>
    </message>
    <message>
        <source>A gap comes nearer a corner than the corner clearance.</source>
        <translation>A gap comes nearer a corner than the corner clearance.</translation>
    </message>
    <message>
        <source>No contour here to add a bridge to: click on a line of the drawing.</source>
        <translation>No contour here to add a bridge to: click on a line of the drawing.</translation>
    </message>
    <message>
        <source>This line is of a kind not chosen: tick its kind under Kinds to bridge it.</source>
        <translation>This line is of a kind not chosen: tick its kind under Kinds to bridge it.</translation>
    </message>
    <message>
        <source>This line&apos;s layer is left out by Layers or Excluded layers: bridge the layer first.</source>
        <translation>This line&apos;s layer is left out by Layers or Excluded layers: bridge the layer first.</translation>
    </message>
    <message>
        <source>This contour is a hole that Holes skips: choose Bridge them under Holes first.</source>
        <translation>This contour is a hole that Holes skips: choose Bridge them under Holes first.</translation>
    </message>
    <message>
        <source>This is no cut geometry: it gets no bridge.</source>
        <translation>This is no cut geometry: it gets no bridge.</translation>
    </message>
    <message>
        <source>This line lies in a block that is not bridged: bridges cannot be placed on it. Tick Bridge blocks: its contours then take bridges, by the rule and by hand.</source>
        <translation>This line lies in a block that is not bridged: bridges cannot be placed on it. Tick Bridge blocks: its contours then take bridges, by the rule and by hand.</translation>
    </message>
    <message>
        <source>This line cannot take a bridge: the Warnings panel says why.</source>
        <translation>This line cannot take a bridge: the Warnings panel says why.</translation>
    </message>
</context>
<context>
    <name>talvor::DrawingView</name>
    <message>
        <source>Drawing</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>bridged</source>
        <translation>bridged</translation>
    </message>
    <message>
        <source>no bridge</source>
        <translation>no bridge</translation>
    </message>
    <message>
        <source>left out by a rule</source>
        <translation>left out by a rule</translation>
    </message>
    <message>
        <source>kind not chosen</source>
        <translation>kind not chosen</translation>
    </message>
    <message>
        <source>bridge</source>
        <translation>bridge</translation>
    </message>
    <message>
        <source>bridge placed by hand (its contour locked)</source>
        <translation>bridge placed by hand (its contour locked)</translation>
    </message>
    <message>
        <source>out of date: a setting is not valid</source>
        <translation>out of date: a setting is not valid</translation>
    </message>
    <message>
        <source>hand edit that matches no contour</source>
        <translation>hand edit that matches no contour</translation>
    </message>
    <message>
        <source>in a block not bridged</source>
        <translation>in a block not bridged</translation>
    </message>
    <message>
        <source>bridge left out by a rule</source>
        <translation>bridge left out by a rule</translation>
    </message>
    <message>
        <source>free end of an open contour</source>
        <translation>free end of an open contour</translation>
    </message>
    <message>
        <source>part that would fall free</source>
        <translation>part that would fall free</translation>
    </message>
</context>
<context>
    <name>talvor::LayersPanel</name>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Untick a layer to hide it in the view; its menu (right-click) leaves it unbridged.</source>
        <translation>Untick a layer to hide it in the view; its menu (right-click) leaves it unbridged.</translation>
    </message>
    <message>
        <source>&amp;Shown in the view</source>
        <translation>&amp;Shown in the view</translation>
    </message>
    <message>
        <source>&amp;Bridged</source>
        <translation>&amp;Bridged</translation>
    </message>
</context>
<context>
    <name>talvor::PresetBar</name>
    <message>
        <source>A named set of every setting; choosing one sets them all.</source>
        <translation>A named set of every setting; choosing one sets them all.</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Preset…</source>
        <translation>Preset…</translation>
    </message>
    <message>
        <source>&amp;Save settings as preset…</source>
        <translation>&amp;Save settings as preset…</translation>
    </message>
    <message>
        <source>Save as preset</source>
        <translation>Save as preset</translation>
    </message>
    <message>
        <source>Name of the preset (a material and thickness, say):</source>
        <translation>Name of the preset (a material and thickness, say):</translation>
    </message>
    <message>
        <source>&amp;Rename preset…</source>
        <translation>&amp;Rename preset…</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Rename preset</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>&amp;Delete preset</source>
        <translation>&amp;Delete preset</translation>
    </message>
    <message>
        <source>&amp;Export preset…</source>
        <translation>&amp;Export preset…</translation>
    </message>
    <message>
        <source>Export preset</source>
        <translation>Export preset</translation>
    </message>
    <message>
        <source>Presets (*.json)</source>
        <translation>Presets (*.json)</translation>
    </message>
    <message>
        <source>&amp;Import preset…</source>
        <translation>&amp;Import preset…</translation>
    </message>
    <message>
        <source>Import preset</source>
        <translation>Import preset</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>Delete the preset %1?</source>
        <translation>Delete the preset %1?</translation>
    </message>
    <message>
        <source>%1 (changed)</source>
        <translation>%1 (changed)</translation>
    </message>
</context>
<context>
    <name>talvor::SettingsPanel</name>
    <message>
        <source>Not a number.</source>
        <translation>Not a number.</translation>
    </message>
    <message>
        <source>Must be above 0.</source>
        <translation>Must be above 0.</translation>
    </message>
    <message>
        <source>Must be at least 0.</source>
        <translation>Must be at least 0.</translation>
    </message>
    <message>
        <source>Must not be below the threshold before it.</source>
        <translation>Must not be below the threshold before it.</translation>
    </message>
    <message>
        <source>Must be at least the bridge width plus the kerf.</source>
        <translation>Must be at least the bridge width plus the kerf.</translation>
    </message>
    <message>
        <source>Too small: must be more than width + kerf = %1.</source>
        <translation>Too small: must be more than width + kerf = %1.</translation>
    </message>
    <message>
        <source>Too small: at least %1.</source>
        <translation>Too small: at least %1.</translation>
    </message>
    <message>
        <source>Too large: at most %1.</source>
        <translation>Too large: at most %1.</translation>
    </message>
    <message>
        <source>Must be at least 0 and below 180.</source>
        <translation>Must be at least 0 and below 180.</translation>
    </message>
    <message>
        <source>A layer name is empty.</source>
        <translation>A layer name is empty.</translation>
    </message>
    <message>
        <source>Not valid.</source>
        <translation>Not valid.</translation>
    </message>
    <message>
        <source>Bridge width</source>
        <translation>Bridge width</translation>
    </message>
    <message>
        <source>The length of cut every bridge leaves standing.</source>
        <translation>The length of cut every bridge leaves standing.</translation>
    </message>
    <message>
        <source>Threshold %1</source>
        <translation>Threshold %1</translation>
    </message>
    <message numerus="yes">
        <source>A contour at least this long (and shorter than the next threshold) gets %n bridge(s).</source>
        <translation>
            <numerusform>A contour at least this long (and shorter than the next threshold) gets %n bridge.</numerusform>
            <numerusform>A contour at least this long (and shorter than the next threshold) gets %n bridges.</numerusform>
        </translation>
    </message>
    <message>
        <source>Edge distance</source>
        <translation>Edge distance</translation>
    </message>
    <message>
        <source>How far the outer bridges&apos; middles sit from an open contour&apos;s ends.</source>
        <translation>How far the outer bridges&apos; middles sit from an open contour&apos;s ends.</translation>
    </message>
    <message>
        <source>Join contours</source>
        <translation>Join contours</translation>
    </message>
    <message>
        <source>Entities of one layer that meet end to end are bridged as one contour, by its whole length.</source>
        <translation>Entities of one layer that meet end to end are bridged as one contour, by its whole length.</translation>
    </message>
    <message>
        <source>Join tolerance</source>
        <translation>Join tolerance</translation>
    </message>
    <message>
        <source>How close two ends must be to meet. Empty: a millionth of the drawing&apos;s size.</source>
        <translation>How close two ends must be to meet. Empty: a millionth of the drawing&apos;s size.</translation>
    </message>
    <message>
        <source>Kerf</source>
        <translation>Kerf</translation>
    </message>
    <message>
        <source>The beam&apos;s width: every gap is widened by it, so that the bridge width stays standing.</source>
        <translation>The beam&apos;s width: every gap is widened by it, so that the bridge width stays standing.</translation>
    </message>
    <message>
        <source>Spacing</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>A contour gets at least its length divided by this many bridges, spread evenly. Empty: off.</source>
        <translation>A contour gets at least its length divided by this many bridges, spread evenly. Empty: off.</translation>
    </message>
    <message>
        <source>Minimum length</source>
        <translation>Minimum length</translation>
    </message>
    <message>
        <source>Contours shorter than this get no bridge. Empty: threshold 1 decides.</source>
        <translation>Contours shorter than this get no bridge. Empty: threshold 1 decides.</translation>
    </message>
    <message>
        <source>Corner clearance</source>
        <translation>Corner clearance</translation>
    </message>
    <message>
        <source>No gap comes closer than this to a corner; a bridge moves along its stretch or is left out. Empty: off.</source>
        <translation>No gap comes closer than this to a corner; a bridge moves along its stretch or is left out. Empty: off.</translation>
    </message>
    <message>
        <source>Corner angle</source>
        <translation>Corner angle</translation>
    </message>
    <message>
        <source>How many degrees the direction must turn by to make a corner.</source>
        <translation>How many degrees the direction must turn by to make a corner.</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>degrees</translation>
    </message>
    <message>
        <source>Bridge them</source>
        <translation>Bridge them</translation>
    </message>
    <message>
        <source>Skip them</source>
        <translation>Skip them</translation>
    </message>
    <message>
        <source>Skip: a closed contour inside another (a hole) gets no bridge, so its slug falls free.</source>
        <translation>Skip: a closed contour inside another (a hole) gets no bridge, so its slug falls free.</translation>
    </message>
    <message>
        <source>Holes</source>
        <translation>Holes</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Bridge only these layers: names separated by commas; * and ? are wildcards; case does not matter. Empty: every layer.</source>
        <translation>Bridge only these layers: names separated by commas; * and ? are wildcards; case does not matter. Empty: every layer.</translation>
    </message>
    <message>
        <source>Excluded layers</source>
        <translation>Excluded layers</translation>
    </message>
    <message>
        <source>Bridge no geometry of these layers: names separated by commas, with * and ?.</source>
        <translation>Bridge no geometry of these layers: names separated by commas, with * and ?.</translation>
    </message>
    <message>
        <source>Bridge blocks</source>
        <translation>Bridge blocks</translation>
    </message>
    <message>
        <source>Also bridge the block definitions model space inserts, each once in its own coordinates.</source>
        <translation>Also bridge the block definitions model space inserts, each once in its own coordinates.</translation>
    </message>
    <message>
        <source>units</source>
        <translation>units</translation>
    </message>
    <message>
        <source>Bridge entities of this kind. An open one follows the thresholds on its length; a closed one gets its bridges evenly around its perimeter.</source>
        <translation>Bridge entities of this kind. An open one follows the thresholds on its length; a closed one gets its bridges evenly around its perimeter.</translation>
    </message>
    <message>
        <source>Kinds</source>
        <translation>Kinds</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>in</source>
        <translation>in</translation>
    </message>
    <message>
        <source>drawing units</source>
        <translation>drawing units</translation>
    </message>
    <message>
        <source>The unit the lengths are typed in; they go into each drawing&apos;s own units by its $INSUNITS. Drawing units: as the drawing has them, as the design&apos;s window takes them.</source>
        <translation>The unit the lengths are typed in; they go into each drawing&apos;s own units by its $INSUNITS. Drawing units: as the drawing has them, as the design&apos;s window takes them.</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>By length</source>
        <translation>By length</translation>
    </message>
    <message>
        <source>By part size</source>
        <translation>By part size</translation>
    </message>
    <message>
        <source>By length: a contour&apos;s bridges come from the thresholds on its length. By part size: from the first size class the part it bounds fits, on its straight stretches, spread round it; a part larger than every class, and a path that bounds no part, get none.</source>
        <translation>By length: a contour&apos;s bridges come from the thresholds on its length. By part size: from the first size class the part it bounds fits, on its straight stretches, spread round it; a part larger than every class, and a path that bounds no part, get none.</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Rule: By part size</source>
        <translation>Rule: By part size</translation>
    </message>
    <message>
        <source>Rule: By length</source>
        <translation>Rule: By length</translation>
    </message>
    <message>
        <source>Part sizes</source>
        <translation>Part sizes</translation>
    </message>
    <message>
        <source>Checked in turn: a part whose box, sides as drawn, is at most W by H (or whose area is at most the one given) gets the class&apos;s bridges, of its width (empty: the Bridge width).</source>
        <translation>Checked in turn: a part whose box, sides as drawn, is at most W by H (or whose area is at most the one given) gets the class&apos;s bridges, of its width (empty: the Bridge width).</translation>
    </message>
    <message>
        <source>Hole sizes</source>
        <translation>Hole sizes</translation>
    </message>
    <message>
        <source>The classes of holes, alike. None: a hole&apos;s slug falls free.</source>
        <translation>The classes of holes, alike. None: a hole&apos;s slug falls free.</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Bridges</source>
        <translation>Bridges</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>W×H, as 100x50 (the longer side against the larger number), or an area</source>
        <translation>W×H, as 100x50 (the longer side against the larger number), or an area</translation>
    </message>
    <message>
        <source>Add class</source>
        <translation>Add class</translation>
    </message>
    <message>
        <source>Remove class</source>
        <translation>Remove class</translation>
    </message>
    <message>
        <source>Add size class</source>
        <translation>Add size class</translation>
    </message>
    <message>
        <source>Remove size class</source>
        <translation>Remove size class</translation>
    </message>
    <message>
        <source>Edit size class</source>
        <translation>Edit size class</translation>
    </message>
    <message>
        <source>A class cannot be read: a size is W×H (as 100x50) or an area, its bridges 0 to 4, its width empty or above 0; at most five classes.</source>
        <translation>A class cannot be read: a size is W×H (as 100x50) or an area, its bridges 0 to 4, its width empty or above 0; at most five classes.</translation>
    </message>
</context>
<context>
    <name>talvor::StudioWindow</name>
    <message>
        <source>in</source>
        <translation>in</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>units</source>
        <translation>units</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>&amp;Save bridged DXF…</source>
        <translation>&amp;Save bridged DXF…</translation>
    </message>
    <message>
        <source>Export &amp;preview…</source>
        <translation>Export &amp;preview…</translation>
    </message>
    <message>
        <source>Export &amp;report…</source>
        <translation>Export &amp;report…</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>Zoom &amp;in</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Zoom &amp;out</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Fit</translation>
    </message>
    <message>
        <source>&amp;Update preview</source>
        <translation>&amp;Update preview</translation>
    </message>
    <message>
        <source>Restore &amp;defaults</source>
        <translation>Restore &amp;defaults</translation>
    </message>
    <message>
        <source>Go to the &amp;settings</source>
        <translation>Go to the &amp;settings</translation>
    </message>
    <message>
        <source>Go to the &amp;drawing</source>
        <translation>Go to the &amp;drawing</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Open &amp;recent</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Open drawing</source>
        <translation>Open drawing</translation>
    </message>
    <message>
        <source>DXF drawings (*.dxf *.DXF);;All files (*)</source>
        <translation>DXF drawings (*.dxf *.DXF);;All files (*)</translation>
    </message>
    <message>
        <source>Planning the bridges…</source>
        <translation>Planning the bridges…</translation>
    </message>
    <message>
        <source>Loading %1…</source>
        <translation>Loading %1…</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Loading cancelled.</source>
        <translation>Loading cancelled.</translation>
    </message>
    <message>
        <source>The drawing cannot be shown</source>
        <translation>The drawing cannot be shown</translation>
    </message>
    <message>
        <source>Writing cancelled; nothing was written.</source>
        <translation>Writing cancelled; nothing was written.</translation>
    </message>
    <message>
        <source>Save bridged DXF</source>
        <translation>Save bridged DXF</translation>
    </message>
    <message>
        <source>DXF drawings (*.dxf)</source>
        <translation>DXF drawings (*.dxf)</translation>
    </message>
    <message>
        <source>Export preview</source>
        <translation>Export preview</translation>
    </message>
    <message>
        <source>Export report</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>SVG pictures (*.svg)</source>
        <translation>SVG pictures (*.svg)</translation>
    </message>
    <message>
        <source>JSON reports (*.json)</source>
        <translation>JSON reports (*.json)</translation>
    </message>
    <message>
        <source>Nothing was written</source>
        <translation>Nothing was written</translation>
    </message>
    <message>
        <source>The settings are not valid: see the marked fields.</source>
        <translation>The settings are not valid: see the marked fields.</translation>
    </message>
    <message>
        <source>%1 is the drawing itself; choose another name.</source>
        <translation>%1 is the drawing itself; choose another name.</translation>
    </message>
    <message>
        <source>Writing %1…</source>
        <translation>Writing %1…</translation>
    </message>
    <message>
        <source>Wrote %1</source>
        <translation>Wrote %1</translation>
    </message>
    <message>
        <source>Open a drawing: Ctrl+O, or drop it here.</source>
        <translation>Open a drawing: Ctrl+O, or drop it here.</translation>
    </message>
    <message>
        <source>Save &amp;plan</source>
        <translation>Save &amp;plan</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>The bridge plan beside the drawing cannot be used: %1 It is kept aside when the drawing is saved.</source>
        <translation>The bridge plan beside the drawing cannot be used: %1 It is kept aside when the drawing is saved.</translation>
    </message>
    <message>
        <source>Bridges placed by hand</source>
        <translation>Bridges placed by hand</translation>
    </message>
    <message>
        <source>The bridges placed by hand in %1 are not saved. Save them in the drawing&apos;s bridge plan?</source>
        <translation>The bridges placed by hand in %1 are not saved. Save them in the drawing&apos;s bridge plan?</translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>Save plan</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>The bridge plan that could not be used, %1, could not be kept aside.</source>
        <translation>The bridge plan that could not be used, %1, could not be kept aside.</translation>
    </message>
    <message>
        <source>Wrote %1; the bridge plan that could not be used was kept as %2.</source>
        <translation>Wrote %1; the bridge plan that could not be used was kept as %2.</translation>
    </message>
    <message>
        <source>The plan was not written</source>
        <translation>The plan was not written</translation>
    </message>
    <message>
        <source>The bridge plan does not fit the drawing; its edits are set aside: %1</source>
        <translation>The bridge plan does not fit the drawing; its edits are set aside: %1</translation>
    </message>
    <message>
        <source>Bridge &amp;marks</source>
        <translation>Bridge &amp;marks</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>1 warning</source>
        <translation>1 warning</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 warnings</translation>
    </message>
    <message>
        <source>%1 entities, %2 bridged · %3 bridges · %4 left out</source>
        <translation>%1 entities, %2 bridged · %3 bridges · %4 left out</translation>
    </message>
    <message>
        <source>Preset: %1</source>
        <translation>Preset: %1</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Sheet parts</source>
        <translation>Sheet parts</translation>
    </message>
    <message>
        <source>Bridge layer %1</source>
        <translation>Bridge layer %1</translation>
    </message>
    <message>
        <source>Do not bridge layer %1</source>
        <translation>Do not bridge layer %1</translation>
    </message>
    <message>
        <source>The drawing&apos;s units: as it names them, or, for a drawing that names none, as chosen here.</source>
        <translation>The drawing&apos;s units: as it names them, or, for a drawing that names none, as chosen here.</translation>
    </message>
    <message>
        <source>Drawing units</source>
        <translation>Drawing units</translation>
    </message>
    <message>
        <source>Unit: %1</source>
        <translation>Unit: %1</translation>
    </message>
    <message>
        <source>The bridge plan beside the drawing cannot be used: %1 It is kept aside (renamed .unusable) when the drawing is saved.</source>
        <translation>The bridge plan beside the drawing cannot be used: %1 It is kept aside (renamed .unusable) when the drawing is saved.</translation>
    </message>
    <message>
        <source>These bridges would cut the whole contour away: it is left whole. Remove some of its bridges.</source>
        <translation>These bridges would cut the whole contour away: it is left whole. Remove some of its bridges.</translation>
    </message>
    <message>
        <source>The bridge overlaps another: they are cut as one gap.</source>
        <translation>The bridge overlaps another: they are cut as one gap.</translation>
    </message>
    <message>
        <source>&amp;Legend</source>
        <translation>&amp;Legend</translation>
    </message>
    <message>
        <source>%1, %2 bridged · %3 · %4 left out</source>
        <translation>%1, %2 bridged · %3 · %4 left out</translation>
    </message>
    <message numerus="yes">
        <source>%n entity(ies)</source>
        <translation>
            <numerusform>%n entity</numerusform>
            <numerusform>%n entities</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s)</source>
        <translation>
            <numerusform>%n bridge</numerusform>
            <numerusform>%n bridges</numerusform>
        </translation>
    </message>
    <message>
        <source>class %1: %2</source>
        <translation>class %1: %2</translation>
    </message>
    <message>
        <source>no class: %1</source>
        <translation>no class: %1</translation>
    </message>
    <message>
        <source> · parts by size: %1</source>
        <translation> · parts by size: %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>talvor::WarningsPanel</name>
    <message>
        <source>Click to see where it is.</source>
        <translation>Click to see where it is.</translation>
    </message>
</context>
</TS>
