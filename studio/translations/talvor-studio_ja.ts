<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>FailureMessage</name>
    <message>
        <source>The drawing cannot be opened.</source>
        <translation>図面を開けません。</translation>
    </message>
    <message>
        <source>The drawing cannot be read.</source>
        <translation>図面を読み込めません。</translation>
    </message>
    <message>
        <source>The output file cannot be created.</source>
        <translation>出力ファイルを作成できません。</translation>
    </message>
    <message>
        <source>The output file cannot be written.</source>
        <translation>出力ファイルに書き込めません。</translation>
    </message>
    <message>
        <source>The output would replace the drawing itself.</source>
        <translation>出力先が図面そのものです。</translation>
    </message>
    <message>
        <source>This is a binary DXF file; only text DXF can be converted.</source>
        <translation>バイナリ形式のDXFファイルです。テキスト形式のDXFファイルだけを変換できます。</translation>
    </message>
    <message>
        <source>This is not a text DXF file.</source>
        <translation>テキスト形式のDXFファイルではありません。</translation>
    </message>
    <message>
        <source>A line is too long.</source>
        <translation>行が長すぎます。</translation>
    </message>
    <message>
        <source>A group code is not a number.</source>
        <translation>グループコードが数値ではありません。</translation>
    </message>
    <message>
        <source>An entity is too large.</source>
        <translation>エンティティが大きすぎます。</translation>
    </message>
    <message>
        <source>The drawing ends before an ENTITIES section.</source>
        <translation>ENTITIESセクションがないまま、ファイルが終わっています。</translation>
    </message>
    <message>
        <source>The drawing ends inside the ENTITIES section (no ENDSEC).</source>
        <translation>ENTITIESセクションの終わり (ENDSEC) がないまま、ファイルが終わっています。</translation>
    </message>
    <message>
        <source>The drawing ends without the end-of-file marker (0/EOF).</source>
        <translation>ファイルの終わりの印 (EOF) がありません。</translation>
    </message>
    <message>
        <source>A LINE coordinate is not a number.</source>
        <translation>LINEの座標が数値ではありません。</translation>
    </message>
    <message>
        <source>A number of the entity&apos;s geometry is not a number.</source>
        <translation>図形の座標などの値が数値ではありません。</translation>
    </message>
    <message>
        <source>A LINE is too long to compute (coordinates out of range).</source>
        <translation>LINEの座標が大きすぎて計算できません。</translation>
    </message>
    <message>
        <source>The bridge plan does not fit the drawing.</source>
        <translation>ブリッジ計画が図面に合いません。</translation>
    </message>
    <message>
        <source>A handle is too large.</source>
        <translation>ハンドルが大きすぎます。</translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation>変換を取り消しました。</translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation>変換に失敗しました。</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>ファイル: %1</translation>
    </message>
    <message>
        <source>Line: %1</source>
        <translation>行: %1</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>理由: %1</translation>
    </message>
    <message>
        <source>The file cannot be used.</source>
        <translation>ファイルを使えません。</translation>
    </message>
    <message>
        <source>The bridges are narrower than the drawing&apos;s coordinates resolve: widen Bridge width, or check the drawing&apos;s units.</source>
        <translation>ブリッジが図面の座標の精度より狭く、ギャップになりません。「ブリッジ幅」を広げるか、図面の単位を確かめてください。</translation>
    </message>
    <message>
        <source>A part would fall free of the sheet.</source>
        <translation>シートから落ちる部品があります。</translation>
    </message>
</context>
<context>
    <name>PresetStore</name>
    <message>
        <source>Design defaults</source>
        <translation>設計の既定値</translation>
    </message>
    <message>
        <source>Sheet parts</source>
        <translation>板の部品</translation>
    </message>
    <message>
        <source>A preset needs a name.</source>
        <translation>プリセットには名前が必要です。</translation>
    </message>
    <message>
        <source>%1 is a built-in preset; choose another name.</source>
        <translation>%1 は組み込みのプリセットです。別の名前にしてください。</translation>
    </message>
    <message>
        <source>The settings are not valid: see the marked fields.</source>
        <translation>設定に誤りがあります。印の付いた欄を見てください。</translation>
    </message>
    <message>
        <source>Only a preset of your own can be renamed.</source>
        <translation>名前を変えられるのは自分のプリセットだけです。</translation>
    </message>
    <message>
        <source>A preset named %1 is there already.</source>
        <translation>%1 という名前のプリセットはもうあります。</translation>
    </message>
    <message>
        <source>%1 is a built-in preset: it stays.</source>
        <translation>%1 は組み込みのプリセットです。削除できません。</translation>
    </message>
    <message>
        <source>There is no preset named %1.</source>
        <translation>%1 という名前のプリセットはありません。</translation>
    </message>
    <message>
        <source>Thin sheet, by size</source>
        <translation>薄板（部品の大きさで）</translation>
    </message>
</context>
<context>
    <name>WarningTexts</name>
    <message>
        <source>The drawing has no ENTITIES section: it is saved as it is, its inserted blocks bridged.</source>
        <translation>図面に ENTITIES セクションがありません。そのまま保存し、挿入されたブロックにはブリッジを入れます。</translation>
    </message>
    <message>
        <source>The drawing has no ENTITIES section: it is saved as it is.</source>
        <translation>図面に ENTITIES セクションがありません。そのまま保存します。</translation>
    </message>
    <message>
        <source>%1 not bridged: tick their kinds under Kinds.</source>
        <translation>%1 にはブリッジが入りません。「種類」でその種類にチェックを入れてください。</translation>
    </message>
    <message>
        <source>No entity reaches Threshold 1 (%1): the longest is %2 long. Lower the thresholds, or check the drawing&apos;s units (%3).</source>
        <translation>「ブリッジ条件1」(%1) に届く図形がありません。最長は %2 です。ブリッジ条件を下げるか、図面の単位 (%3) を確かめてください。</translation>
    </message>
    <message>
        <source>Block %1 not bridged: its inserts scale it differently, or unevenly.</source>
        <translation>ブロック %1 にはブリッジが入りません。挿入ごとに尺度が違うか、縦横で違います。</translation>
    </message>
    <message>
        <source>%1 blocks not bridged: their inserts scale them differently, or unevenly (the first, %2).</source>
        <translation>%1 個のブロックにはブリッジが入りません。挿入ごとに尺度が違うか、縦横で違います（最初は %2）。</translation>
    </message>
    <message>
        <source>Nothing was bridged: the drawing has none of the chosen Kinds in model space on the layers chosen (%1 entities on layers left out by Layers or Excluded layers).</source>
        <translation>ブリッジは入りませんでした。選んだレイヤのモデル空間に「種類」で選んだ図形がありません（%1 個の図形は「レイヤ」か「除くレイヤ」で除かれています）。</translation>
    </message>
    <message>
        <source>Nothing was bridged: the drawing has none of the chosen Kinds in model space.</source>
        <translation>ブリッジは入りませんでした。モデル空間に「種類」で選んだ図形がありません。</translation>
    </message>
    <message>
        <source>The drawing looks bridged already: %1 gaps of width %2 found.</source>
        <translation>すでにブリッジ入りの図面のようです。幅 %2 のギャップが %1 個あります。</translation>
    </message>
    <message>
        <source>%1 contours edited by hand match no contour of the drawing (it changed since): they are bridged by the rule.</source>
        <translation>手で編集した %1 個の輪郭が図面に見つかりません（図面が変わりました）。その輪郭には規則でブリッジを入れます。</translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s) left out: on stretches another cut follows, where a gap would hold nothing.</source>
        <translation>
            <numerusform>%n 個のブリッジを入れませんでした。ほかの切断が重なる区間で、ギャップが役に立たないためです。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s) left out: no place on their stretch keeps the Corner clearance (%1).</source>
        <translation>
            <numerusform>%n 個のブリッジを入れませんでした。「角からの余裕」(%1) を保てる場所がありません。</numerusform>
        </translation>
    </message>
    <message>
        <source>The drawing names %1, but its lengths are taken as %2, as its plan says.</source>
        <translation>図面の単位は %1 ですが、プランのとおり %2 として扱います。</translation>
    </message>
    <message numerus="yes">
        <source>The plan lists %n contour(s) twice: the later record of each is taken.</source>
        <translation>
            <numerusform>プランに同じ輪郭が %n 個、二度書かれています。それぞれ後の記録を使います。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s) placed by hand overlap others: each is cut as one gap with them.</source>
        <translation>
            <numerusform>手で置いたブリッジ %n 個がほかのブリッジと重なっています。重なったものは一つのギャップとして切ります。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n contour(s) are left whole: their bridges placed by hand would cut all of them away. Remove some of their bridges.</source>
        <translation>
            <numerusform>%n 個の輪郭をそのまま残しました。手で置いたブリッジで輪郭がすべて切り取られてしまうためです。ブリッジをいくつか削除してください。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n free end(s) of open contours, where a contour did not join: marked orange in the view.</source>
        <translation>
            <numerusform>開いた輪郭の端が %n 個あります（輪郭がつながらなかった所）。図ではオレンジの印です。</numerusform>
        </translation>
    </message>
    <message>
        <source>none given</source>
        <translation>指定なし</translation>
    </message>
    <message>
        <source>The drawing names no units: its lengths are taken as %1; say otherwise in the drawing&apos;s units box on the status bar.</source>
        <translation>図面に単位がありません。長さは%1とみなします。ステータスバーの図面の単位の欄で変えられます。</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>インチ</translation>
    </message>
    <message>
        <source>feet</source>
        <translation>フィート</translation>
    </message>
    <message>
        <source>millimetres</source>
        <translation>ミリメートル</translation>
    </message>
    <message>
        <source>centimetres</source>
        <translation>センチメートル</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>メートル</translation>
    </message>
    <message>
        <source>The hand edit of a %1 contour on layer %2 at (%3, %4), %5 long, matches no contour of the drawing: it is marked dashed in the view, and the rule bridges the drawing there.</source>
        <translation>レイヤー %2 の (%3, %4) にある長さ %5 の %1 輪郭の手動編集は、図面のどの輪郭にも合いません: ビューに破線で示し、その場所は規則でブリッジします。</translation>
    </message>
    <message>
        <source>… and %1 more hand edits that match no contour.</source>
        <translation>… ほかに、どの輪郭にも合わない手動編集が %1 件あります。</translation>
    </message>
    <message>
        <source>Inserted block %1 holds cut geometry that is not bridged: tick Bridge blocks.</source>
        <translation>挿入されたブロック %1 にブリッジしていない切断形状があります: 「ブロックにも入れる」にチェックを入れてください。</translation>
    </message>
    <message>
        <source>%1 inserted blocks hold cut geometry that is not bridged (the first, %2): tick Bridge blocks.</source>
        <translation>挿入された %1 個のブロックにブリッジしていない切断形状があります (最初は %2): 「ブロックにも入れる」にチェックを入れてください。</translation>
    </message>
    <message numerus="yes">
        <source>%n contour(s) with bridges placed by hand are bridged by the rule: bridges by hand apply to joined contours. Tick Join contours to use them; they stay in the plan.</source>
        <translation>
            <numerusform>手でブリッジを置いた輪郭 %n 個は規則でブリッジします: 手で置くブリッジはつないだ輪郭にだけ使えます。使うには「輪郭をつなぐ」にチェックを入れてください。ブリッジ計画には残ります。</numerusform>
        </translation>
    </message>
    <message>
        <source>$INSUNITS is no number</source>
        <translation>$INSUNITS が数値ではありません</translation>
    </message>
    <message>
        <source>%1 not bridged: %2 (the first at line %3).</source>
        <translation>%1 にはブリッジが入りません: %2 (最初は %3 行目)。</translation>
    </message>
    <message>
        <source>it has fewer than two vertices</source>
        <translation>頂点が二つ未満です</translation>
    </message>
    <message>
        <source>it is given by fit points only, which make no curve to follow</source>
        <translation>フィット点だけで定義されていて、たどれる曲線になりません</translation>
    </message>
    <message>
        <source>it is too large to bridge</source>
        <translation>大きすぎてブリッジを入れられません</translation>
    </message>
    <message>
        <source>its axis ratio is not above 0 and at most 1</source>
        <translation>軸の比が 0 より大きく 1 以下ではありません</translation>
    </message>
    <message>
        <source>its extrusion has no direction</source>
        <translation>押し出し方向がありません</translation>
    </message>
    <message>
        <source>its length cannot be measured</source>
        <translation>長さを測れません</translation>
    </message>
    <message>
        <source>its major axis has no length</source>
        <translation>長軸の長さがありません</translation>
    </message>
    <message>
        <source>its radius is not above 0</source>
        <translation>半径が 0 より大きくありません</translation>
    </message>
    <message>
        <source>its vertices do not share one Z: it is no flat outline</source>
        <translation>頂点の Z がそろっていないため、平らな輪郭ではありません</translation>
    </message>
    <message>
        <source>its weights are too small to compute with</source>
        <translation>重みが小さすぎて計算できません</translation>
    </message>
    <message>
        <source>%1 too short for a bridge (Threshold 1)</source>
        <translation>%1 個はブリッジには短すぎます (ブリッジ条件1)</translation>
    </message>
    <message>
        <source>%1 whose bridges the Corner clearance left out</source>
        <translation>%1 個は「角からの余裕」でブリッジが省かれました</translation>
    </message>
    <message>
        <source>%1 whose bridges were left out on stretches cut twice</source>
        <translation>%1 個は二度切る区間でブリッジが省かれました</translation>
    </message>
    <message>
        <source>%1 left without a gap by bridges placed by hand</source>
        <translation>%1 個は手で置いたブリッジでギャップがなくなりました</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message numerus="yes">
        <source>%n part(s) would fall free, no gap holding them to the sheet: %1.</source>
        <translation>
            <numerusform>シートにつなぐギャップがないため、%n 個の部品が落ちます: %1。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 held only by parts that fall themselves</source>
        <translation>自らも落ちる部品にだけつながっている %1 個</translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s) left out: with them the gaps would take more than a quarter of their contour.</source>
        <translation>
            <numerusform>%n 個のブリッジを省きました：入れると隙間が輪郭の 4 分の 1 を超えます。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n open path(s) left without bridges: by part size, a path that bounds no part (an engraving, a centre line) gets none.</source>
        <translation>
            <numerusform>%n 本の開いた経路にはブリッジを入れていません：部品の大きさで決めるとき、部品を囲まない経路（刻印、中心線）には入れません。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n part(s) left without bridges by their size class (or larger than every class): free, as the classes say.</source>
        <translation>
            <numerusform>%n 個の部品は大きさの区分によりブリッジがありません（またはどの区分より大きい）：区分のとおり、固定しません。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>talvor::BridgeEditor</name>
    <message>
        <source>&amp;Select bridges</source>
        <translation>ブリッジを選択(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Add bridge</source>
        <translation>ブリッジを追加(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Move bridge</source>
        <translation>ブリッジを移動(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Remove bridge</source>
        <translation>ブリッジを削除(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Delete selected bridges</source>
        <translation>選択したブリッジを削除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Back to the rule</source>
        <translation>規則に戻す(&amp;B)</translation>
    </message>
    <message>
        <source>Add bridge</source>
        <translation>ブリッジの追加</translation>
    </message>
    <message>
        <source>Remove bridge</source>
        <translation>ブリッジの削除</translation>
    </message>
    <message>
        <source>Move bridge</source>
        <translation>ブリッジの移動</translation>
    </message>
    <message>
        <source>Remove selected bridges</source>
        <translation>選択したブリッジの削除</translation>
    </message>
    <message>
        <source>Back to the rule</source>
        <translation>規則に戻す</translation>
    </message>
    <message>
        <source>Bridges: %1</source>
        <translation>ブリッジ数: %1</translation>
    </message>
    <message>
        <source>Two of its gaps overlap: they merge into one.</source>
        <translation>ギャップが重なっています。一つにまとめます。</translation>
    </message>
    <message>
        <source>A gap runs past the contour&apos;s end.</source>
        <translation>ギャップが輪郭の端を越えています。</translation>
    </message>
    <message>
        <source>Bridges are placed by hand on joined contours: turn on Join contours in the settings.</source>
        <translation>手でブリッジを置けるのはつないだ輪郭だけです。設定の「輪郭をつなぐ」をオンにしてください。</translation>
    </message>
    <message>
        <source>A gap comes nearer a corner than the corner clearance.</source>
        <translation>ギャップが角からの余裕より角に近づいています。</translation>
    </message>
    <message>
        <source>No contour here to add a bridge to: click on a line of the drawing.</source>
        <translation>ここにはブリッジを追加できる輪郭がありません: 図面の線をクリックしてください。</translation>
    </message>
    <message>
        <source>This line is of a kind not chosen: tick its kind under Kinds to bridge it.</source>
        <translation>この線は対象外の種類です: ブリッジするには「種類」でその種類にチェックを入れてください。</translation>
    </message>
    <message>
        <source>This line&apos;s layer is left out by Layers or Excluded layers: bridge the layer first.</source>
        <translation>この線のレイヤは「レイヤ」または「除くレイヤ」で外されています: 先にそのレイヤをブリッジの対象にしてください。</translation>
    </message>
    <message>
        <source>This contour is a hole that Holes skips: choose Bridge them under Holes first.</source>
        <translation>この輪郭は「穴」で省いている穴です: 先に「穴」で「ブリッジを入れる」を選んでください。</translation>
    </message>
    <message>
        <source>This is no cut geometry: it gets no bridge.</source>
        <translation>これは切断形状ではないため、ブリッジは入りません。</translation>
    </message>
    <message>
        <source>This line lies in a block that is not bridged: bridges cannot be placed on it. Tick Bridge blocks: its contours then take bridges, by the rule and by hand.</source>
        <translation>この線はブリッジしないブロックの中にあるため、ブリッジを置けません。「ブロックにも入れる」にチェックを入れると、その輪郭に規則でも手でもブリッジを置けます。</translation>
    </message>
    <message>
        <source>This line cannot take a bridge: the Warnings panel says why.</source>
        <translation>この線にはブリッジを置けません: 理由は「警告」パネルにあります。</translation>
    </message>
</context>
<context>
    <name>talvor::DrawingView</name>
    <message>
        <source>Drawing</source>
        <translation>図面</translation>
    </message>
    <message>
        <source>bridged</source>
        <translation>ブリッジあり</translation>
    </message>
    <message>
        <source>no bridge</source>
        <translation>ブリッジなし</translation>
    </message>
    <message>
        <source>left out by a rule</source>
        <translation>規則で除外</translation>
    </message>
    <message>
        <source>kind not chosen</source>
        <translation>対象外の種類</translation>
    </message>
    <message>
        <source>bridge</source>
        <translation>ブリッジ</translation>
    </message>
    <message>
        <source>bridge placed by hand (its contour locked)</source>
        <translation>手で置いたブリッジ（その輪郭は固定）</translation>
    </message>
    <message>
        <source>out of date: a setting is not valid</source>
        <translation>古い表示です: 設定に誤りがあります</translation>
    </message>
    <message>
        <source>hand edit that matches no contour</source>
        <translation>どの輪郭にも合わない手動編集</translation>
    </message>
    <message>
        <source>in a block not bridged</source>
        <translation>ブリッジしないブロック内</translation>
    </message>
    <message>
        <source>bridge left out by a rule</source>
        <translation>規則で省いたブリッジ</translation>
    </message>
    <message>
        <source>free end of an open contour</source>
        <translation>開いた輪郭の端</translation>
    </message>
    <message>
        <source>part that would fall free</source>
        <translation>シートから落ちる部品</translation>
    </message>
</context>
<context>
    <name>talvor::LayersPanel</name>
    <message>
        <source>Layers</source>
        <translation>レイヤ</translation>
    </message>
    <message>
        <source>Untick a layer to hide it in the view; its menu (right-click) leaves it unbridged.</source>
        <translation>チェックを外すと図で隠します。メニュー（右クリック）でブリッジを入れないようにもできます。</translation>
    </message>
    <message>
        <source>&amp;Shown in the view</source>
        <translation>図に表示(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Bridged</source>
        <translation>ブリッジを入れる(&amp;B)</translation>
    </message>
</context>
<context>
    <name>talvor::PresetBar</name>
    <message>
        <source>A named set of every setting; choosing one sets them all.</source>
        <translation>すべての設定に名前を付けた組です。選ぶとすべての設定が変わります。</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Preset…</source>
        <translation>プリセット…</translation>
    </message>
    <message>
        <source>&amp;Save settings as preset…</source>
        <translation>設定をプリセットとして保存(&amp;S)…</translation>
    </message>
    <message>
        <source>Save as preset</source>
        <translation>プリセットとして保存</translation>
    </message>
    <message>
        <source>Name of the preset (a material and thickness, say):</source>
        <translation>プリセットの名前（材料と板厚など）:</translation>
    </message>
    <message>
        <source>&amp;Rename preset…</source>
        <translation>プリセットの名前を変更(&amp;R)…</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>プリセットの名前を変更</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>新しい名前:</translation>
    </message>
    <message>
        <source>&amp;Delete preset</source>
        <translation>プリセットを削除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Export preset…</source>
        <translation>プリセットを書き出す(&amp;E)…</translation>
    </message>
    <message>
        <source>Export preset</source>
        <translation>プリセットを書き出す</translation>
    </message>
    <message>
        <source>Presets (*.json)</source>
        <translation>プリセット (*.json)</translation>
    </message>
    <message>
        <source>&amp;Import preset…</source>
        <translation>プリセットを読み込む(&amp;I)…</translation>
    </message>
    <message>
        <source>Import preset</source>
        <translation>プリセットを読み込む</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>プリセットの削除</translation>
    </message>
    <message>
        <source>Delete the preset %1?</source>
        <translation>プリセット %1 を削除しますか?</translation>
    </message>
    <message>
        <source>%1 (changed)</source>
        <translation>%1 (変更あり)</translation>
    </message>
</context>
<context>
    <name>talvor::SettingsPanel</name>
    <message>
        <source>Not a number.</source>
        <translation>数値ではありません。</translation>
    </message>
    <message>
        <source>Must be above 0.</source>
        <translation>0より大きくしてください。</translation>
    </message>
    <message>
        <source>Must be at least 0.</source>
        <translation>0以上にしてください。</translation>
    </message>
    <message>
        <source>Must not be below the threshold before it.</source>
        <translation>前のブリッジ条件より小さくできません。</translation>
    </message>
    <message>
        <source>Must be at least the bridge width plus the kerf.</source>
        <translation>ブリッジ幅とカーフの和以上にしてください。</translation>
    </message>
    <message>
        <source>Too small: must be more than width + kerf = %1.</source>
        <translation>小さすぎます。幅 + カーフ = %1 より大きくしてください。</translation>
    </message>
    <message>
        <source>Too small: at least %1.</source>
        <translation>小さすぎます。%1 以上にしてください。</translation>
    </message>
    <message>
        <source>Too large: at most %1.</source>
        <translation>大きすぎます。%1 以下にしてください。</translation>
    </message>
    <message>
        <source>Must be at least 0 and below 180.</source>
        <translation>0以上180未満にしてください。</translation>
    </message>
    <message>
        <source>A layer name is empty.</source>
        <translation>空のレイヤ名があります。</translation>
    </message>
    <message>
        <source>Not valid.</source>
        <translation>正しくありません。</translation>
    </message>
    <message>
        <source>Bridge width</source>
        <translation>ブリッジ幅</translation>
    </message>
    <message>
        <source>The length of cut every bridge leaves standing.</source>
        <translation>各ブリッジが切り残す長さです。</translation>
    </message>
    <message>
        <source>Threshold %1</source>
        <translation>ブリッジ条件%1</translation>
    </message>
    <message numerus="yes">
        <source>A contour at least this long (and shorter than the next threshold) gets %n bridge(s).</source>
        <translation>
            <numerusform>この長さ以上 (次の条件未満) の輪郭にはブリッジを %n 個入れます。</numerusform>
        </translation>
    </message>
    <message>
        <source>Edge distance</source>
        <translation>端からの距離</translation>
    </message>
    <message>
        <source>How far the outer bridges&apos; middles sit from an open contour&apos;s ends.</source>
        <translation>開いた輪郭の端から、外側のブリッジの中心までの距離です。</translation>
    </message>
    <message>
        <source>Join contours</source>
        <translation>輪郭をつなぐ</translation>
    </message>
    <message>
        <source>Entities of one layer that meet end to end are bridged as one contour, by its whole length.</source>
        <translation>同じレイヤで端と端が接する図形を一つの輪郭とし、全体の長さでブリッジを入れます。</translation>
    </message>
    <message>
        <source>Join tolerance</source>
        <translation>接続の許容差</translation>
    </message>
    <message>
        <source>How close two ends must be to meet. Empty: a millionth of the drawing&apos;s size.</source>
        <translation>二つの端が接するとみなす距離です。空欄: 図面の大きさの百万分の一。</translation>
    </message>
    <message>
        <source>Kerf</source>
        <translation>カーフ</translation>
    </message>
    <message>
        <source>The beam&apos;s width: every gap is widened by it, so that the bridge width stays standing.</source>
        <translation>ビームの幅です。ブリッジ幅が切り残るよう、各すき間をこの分広げます。</translation>
    </message>
    <message>
        <source>Spacing</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>A contour gets at least its length divided by this many bridges, spread evenly. Empty: off.</source>
        <translation>輪郭に、長さをこの値で割った数以上のブリッジを均等に入れます。空欄: 使わない。</translation>
    </message>
    <message>
        <source>Minimum length</source>
        <translation>最小の長さ</translation>
    </message>
    <message>
        <source>Contours shorter than this get no bridge. Empty: threshold 1 decides.</source>
        <translation>これより短い輪郭にはブリッジを入れません。空欄: ブリッジ条件1で決めます。</translation>
    </message>
    <message>
        <source>Corner clearance</source>
        <translation>角からの余裕</translation>
    </message>
    <message>
        <source>No gap comes closer than this to a corner; a bridge moves along its stretch or is left out. Empty: off.</source>
        <translation>すき間を角からこの距離より近づけません。ブリッジは区間内で移るか、入れずに数えます。空欄: 使わない。</translation>
    </message>
    <message>
        <source>Corner angle</source>
        <translation>角の角度</translation>
    </message>
    <message>
        <source>How many degrees the direction must turn by to make a corner.</source>
        <translation>向きがこの角度より大きく変わる所を角とします。</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>度</translation>
    </message>
    <message>
        <source>Bridge them</source>
        <translation>ブリッジを入れる</translation>
    </message>
    <message>
        <source>Skip them</source>
        <translation>入れない</translation>
    </message>
    <message>
        <source>Skip: a closed contour inside another (a hole) gets no bridge, so its slug falls free.</source>
        <translation>入れない: 他の輪郭の内側にある閉じた輪郭 (穴) にはブリッジを入れず、抜きかすを落とします。</translation>
    </message>
    <message>
        <source>Holes</source>
        <translation>穴</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤ</translation>
    </message>
    <message>
        <source>Bridge only these layers: names separated by commas; * and ? are wildcards; case does not matter. Empty: every layer.</source>
        <translation>これらのレイヤだけにブリッジを入れます。名前はカンマで区切り、* と ? はワイルドカード、大文字と小文字は区別しません。空欄: すべてのレイヤ。</translation>
    </message>
    <message>
        <source>Excluded layers</source>
        <translation>除くレイヤ</translation>
    </message>
    <message>
        <source>Bridge no geometry of these layers: names separated by commas, with * and ?.</source>
        <translation>これらのレイヤの図形にはブリッジを入れません。名前はカンマで区切り、* と ? が使えます。</translation>
    </message>
    <message>
        <source>Bridge blocks</source>
        <translation>ブロックにも入れる</translation>
    </message>
    <message>
        <source>Also bridge the block definitions model space inserts, each once in its own coordinates.</source>
        <translation>モデル空間が挿入するブロック定義にも、それぞれの座標で一度ずつブリッジを入れます。</translation>
    </message>
    <message>
        <source>units</source>
        <translation>単位</translation>
    </message>
    <message>
        <source>Bridge entities of this kind. An open one follows the thresholds on its length; a closed one gets its bridges evenly around its perimeter.</source>
        <translation>この種類の図形にブリッジを入れます。開いた図形は長さとブリッジ条件で、閉じた図形は周に沿って均等に入れます。</translation>
    </message>
    <message>
        <source>Kinds</source>
        <translation>種類</translation>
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
        <translation>図面の単位</translation>
    </message>
    <message>
        <source>The unit the lengths are typed in; they go into each drawing&apos;s own units by its $INSUNITS. Drawing units: as the drawing has them, as the design&apos;s window takes them.</source>
        <translation>長さを入力する単位です。各図面の $INSUNITS によりその図面の単位に換算します。「図面の単位」: 図面の数値のまま（設計のウィンドウと同じ）。</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>単位</translation>
    </message>
    <message>
        <source>By length</source>
        <translation>長さで</translation>
    </message>
    <message>
        <source>By part size</source>
        <translation>部品の大きさで</translation>
    </message>
    <message>
        <source>By length: a contour&apos;s bridges come from the thresholds on its length. By part size: from the first size class the part it bounds fits, on its straight stretches, spread round it; a part larger than every class, and a path that bounds no part, get none.</source>
        <translation>長さで：輪郭のブリッジ数は、その長さとしきい値で決まります。部品の大きさで：輪郭が囲む部品が最初に収まる大きさの区分で決まり、ブリッジは直線部に、部品の周りに散らして置かれます。どの区分より大きい部品と、部品を囲まない経路にはブリッジを入れません。</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>決め方</translation>
    </message>
    <message>
        <source>Rule: By part size</source>
        <translation>決め方：部品の大きさで</translation>
    </message>
    <message>
        <source>Rule: By length</source>
        <translation>決め方：長さで</translation>
    </message>
    <message>
        <source>Part sizes</source>
        <translation>部品の大きさ</translation>
    </message>
    <message>
        <source>Checked in turn: a part whose box, sides as drawn, is at most W by H (or whose area is at most the one given) gets the class&apos;s bridges, of its width (empty: the Bridge width).</source>
        <translation>上から順に調べます：描かれた向きの外形の箱が W×H 以内（または面積が指定以下）の部品は、その区分のブリッジ数とブリッジ幅（空欄：ブリッジ幅の値）になります。</translation>
    </message>
    <message>
        <source>Hole sizes</source>
        <translation>穴の大きさ</translation>
    </message>
    <message>
        <source>The classes of holes, alike. None: a hole&apos;s slug falls free.</source>
        <translation>穴の区分（同じ書き方）。なし：穴の抜きカスは落ちます。</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大きさ</translation>
    </message>
    <message>
        <source>Bridges</source>
        <translation>ブリッジ数</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>W×H, as 100x50 (the longer side against the larger number), or an area</source>
        <translation>W×H（例 100x50、長い辺を大きい数と比べます）、または面積</translation>
    </message>
    <message>
        <source>Add class</source>
        <translation>区分を追加</translation>
    </message>
    <message>
        <source>Remove class</source>
        <translation>区分を削除</translation>
    </message>
    <message>
        <source>Add size class</source>
        <translation>大きさの区分を追加</translation>
    </message>
    <message>
        <source>Remove size class</source>
        <translation>大きさの区分を削除</translation>
    </message>
    <message>
        <source>Edit size class</source>
        <translation>大きさの区分を編集</translation>
    </message>
    <message>
        <source>A class cannot be read: a size is W×H (as 100x50) or an area, its bridges 0 to 4, its width empty or above 0; at most five classes.</source>
        <translation>区分を読めません：大きさは W×H（例 100x50）か面積、ブリッジ数は 0〜4、幅は空欄か 0 より大きい値、区分は 5 つまでです。</translation>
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
        <translation>単位</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>開く(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Save bridged DXF…</source>
        <translation>ブリッジ入りDXFを保存(&amp;S)…</translation>
    </message>
    <message>
        <source>Export &amp;preview…</source>
        <translation>プレビューを書き出す(&amp;P)…</translation>
    </message>
    <message>
        <source>Export &amp;report…</source>
        <translation>レポートを書き出す(&amp;R)…</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>中止(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>拡大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>縮小(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>全体表示(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Update preview</source>
        <translation>プレビューを更新(&amp;U)</translation>
    </message>
    <message>
        <source>Restore &amp;defaults</source>
        <translation>既定値に戻す(&amp;D)</translation>
    </message>
    <message>
        <source>Go to the &amp;settings</source>
        <translation>設定へ移る(&amp;S)</translation>
    </message>
    <message>
        <source>Go to the &amp;drawing</source>
        <translation>図面へ移る(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>最近使ったファイル(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>設定(&amp;S)</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>レイヤ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Open drawing</source>
        <translation>図面を開く</translation>
    </message>
    <message>
        <source>DXF drawings (*.dxf *.DXF);;All files (*)</source>
        <translation>DXF図面 (*.dxf *.DXF);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Planning the bridges…</source>
        <translation>ブリッジを配置しています…</translation>
    </message>
    <message>
        <source>Loading %1…</source>
        <translation>%1 を読み込んでいます…</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>中止しました。</translation>
    </message>
    <message>
        <source>Loading cancelled.</source>
        <translation>読み込みを中止しました。</translation>
    </message>
    <message>
        <source>The drawing cannot be shown</source>
        <translation>図面を表示できません</translation>
    </message>
    <message>
        <source>Writing cancelled; nothing was written.</source>
        <translation>書き込みを中止しました。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Save bridged DXF</source>
        <translation>ブリッジ入りDXFを保存</translation>
    </message>
    <message>
        <source>DXF drawings (*.dxf)</source>
        <translation>DXF図面 (*.dxf)</translation>
    </message>
    <message>
        <source>Export preview</source>
        <translation>プレビューを書き出す</translation>
    </message>
    <message>
        <source>Export report</source>
        <translation>レポートを書き出す</translation>
    </message>
    <message>
        <source>SVG pictures (*.svg)</source>
        <translation>SVG画像 (*.svg)</translation>
    </message>
    <message>
        <source>JSON reports (*.json)</source>
        <translation>JSONレポート (*.json)</translation>
    </message>
    <message>
        <source>Nothing was written</source>
        <translation>書き込みませんでした</translation>
    </message>
    <message>
        <source>The settings are not valid: see the marked fields.</source>
        <translation>設定に誤りがあります。印の付いた欄を見てください。</translation>
    </message>
    <message>
        <source>%1 is the drawing itself; choose another name.</source>
        <translation>%1 は図面そのものです。別の名前を選んでください。</translation>
    </message>
    <message>
        <source>Writing %1…</source>
        <translation>%1 を書き込んでいます…</translation>
    </message>
    <message>
        <source>Wrote %1</source>
        <translation>%1 を書き込みました</translation>
    </message>
    <message>
        <source>Open a drawing: Ctrl+O, or drop it here.</source>
        <translation>図面を開いてください: Ctrl+O、またはここにドロップ。</translation>
    </message>
    <message>
        <source>Save &amp;plan</source>
        <translation>ブリッジ計画を保存(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>既定値に戻す</translation>
    </message>
    <message>
        <source>The bridge plan beside the drawing cannot be used: %1 It is kept aside when the drawing is saved.</source>
        <translation>図面の横のブリッジ計画は使えません: %1 図面を保存するとき、この計画は別の名前で残します。</translation>
    </message>
    <message>
        <source>Bridges placed by hand</source>
        <translation>手で置いたブリッジ</translation>
    </message>
    <message>
        <source>The bridges placed by hand in %1 are not saved. Save them in the drawing&apos;s bridge plan?</source>
        <translation>%1 で手で置いたブリッジは保存されていません。図面のブリッジ計画に保存しますか?</translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>計画を保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>破棄</translation>
    </message>
    <message>
        <source>The bridge plan that could not be used, %1, could not be kept aside.</source>
        <translation>使えなかったブリッジ計画 %1 を別の名前で残せませんでした。</translation>
    </message>
    <message>
        <source>Wrote %1; the bridge plan that could not be used was kept as %2.</source>
        <translation>%1 を書き込みました。使えなかったブリッジ計画は %2 として残しました。</translation>
    </message>
    <message>
        <source>The plan was not written</source>
        <translation>ブリッジ計画は書き込まれませんでした</translation>
    </message>
    <message>
        <source>The bridge plan does not fit the drawing; its edits are set aside: %1</source>
        <translation>ブリッジ計画が図面に合いません。その編集は使いません: %1</translation>
    </message>
    <message>
        <source>Bridge &amp;marks</source>
        <translation>ブリッジの印(&amp;M)</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>1 warning</source>
        <translation>警告 1 件</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>警告 %1 件</translation>
    </message>
    <message>
        <source>%1 entities, %2 bridged · %3 bridges · %4 left out</source>
        <translation>図形 %1 個、うちブリッジ入り %2 · ブリッジ %3 · 入れなかったブリッジ %4</translation>
    </message>
    <message>
        <source>Preset: %1</source>
        <translation>プリセット: %1</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Sheet parts</source>
        <translation>板の部品</translation>
    </message>
    <message>
        <source>Bridge layer %1</source>
        <translation>レイヤ %1 にブリッジを入れる</translation>
    </message>
    <message>
        <source>Do not bridge layer %1</source>
        <translation>レイヤ %1 にブリッジを入れない</translation>
    </message>
    <message>
        <source>The drawing&apos;s units: as it names them, or, for a drawing that names none, as chosen here.</source>
        <translation>図面の単位: 図面が示すとおり。単位のない図面ではここで選んだ単位です。</translation>
    </message>
    <message>
        <source>Drawing units</source>
        <translation>図面の単位</translation>
    </message>
    <message>
        <source>Unit: %1</source>
        <translation>単位: %1</translation>
    </message>
    <message>
        <source>The bridge plan beside the drawing cannot be used: %1 It is kept aside (renamed .unusable) when the drawing is saved.</source>
        <translation>図面の横のブリッジ計画は使えません: %1 図面を保存するときに、名前を変えて (.unusable) 残します。</translation>
    </message>
    <message>
        <source>These bridges would cut the whole contour away: it is left whole. Remove some of its bridges.</source>
        <translation>これらのブリッジでは輪郭全体が切り取られてしまうため、輪郭はそのまま残します。ブリッジをいくつか削除してください。</translation>
    </message>
    <message>
        <source>The bridge overlaps another: they are cut as one gap.</source>
        <translation>ブリッジが別のブリッジと重なっています: 一つのすき間として切ります。</translation>
    </message>
    <message>
        <source>&amp;Legend</source>
        <translation>凡例(&amp;L)</translation>
    </message>
    <message>
        <source>%1, %2 bridged · %3 · %4 left out</source>
        <translation>%1、うちブリッジ入り %2 · %3 · 入れなかったブリッジ %4</translation>
    </message>
    <message numerus="yes">
        <source>%n entity(ies)</source>
        <translation>
            <numerusform>図形 %n 個</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n bridge(s)</source>
        <translation>
            <numerusform>ブリッジ %n</numerusform>
        </translation>
    </message>
    <message>
        <source>class %1: %2</source>
        <translation>区分 %1：%2 個</translation>
    </message>
    <message>
        <source>no class: %1</source>
        <translation>区分なし：%1 個</translation>
    </message>
    <message>
        <source> · parts by size: %1</source>
        <translation> · 大きさ別の部品：%1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>talvor::WarningsPanel</name>
    <message>
        <source>Click to see where it is.</source>
        <translation>クリックすると図のその場所を表示します。</translation>
    </message>
</context>
</TS>
