#include "failure_text.h"

namespace talvor {
namespace {

std::string_view reason(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::CannotOpenInput: return "入力ファイルを開けません。";
        case ErrorKind::CannotReadInput: return "入力ファイルを読み込めません。";
        case ErrorKind::CannotCreateOutput: return "出力ファイルを作成できません。";
        case ErrorKind::CannotWriteOutput: return "出力ファイルに書き込めません。";
        case ErrorKind::SameFile: return "出力ファイルが入力ファイルと同じです。";
        case ErrorKind::BinaryDxf: return "バイナリ形式のDXFファイルです。テキスト形式のDXFファイルだけを変換できます。";
        case ErrorKind::NotTextDxf: return "テキスト形式のDXFファイルではありません。";
        case ErrorKind::LineTooLong: return "行が長すぎます。";
        case ErrorKind::BadGroupCode: return "グループコードが数値ではありません。";
        case ErrorKind::EntityTooLarge: return "LINEエンティティが大きすぎます。";
        case ErrorKind::NoEntitiesSection: return "ENTITIESセクションがないまま、ファイルが終わっています。";
        case ErrorKind::NoEntitiesEnd: return "ENTITIESセクションの終わり (ENDSEC) がないまま、ファイルが終わっています。";
        case ErrorKind::NoEndOfFile: return "ファイルの終わりの印 (EOF) がありません。";
        case ErrorKind::BadCoordinate: return "LINEの座標が数値ではありません。";
        case ErrorKind::BadCurveNumber: return "図形の座標などの値が数値ではありません。";
        case ErrorKind::CoordinateOverflow: return "LINEの座標が大きすぎて計算できません。";
        case ErrorKind::HandleTooLarge: return "ハンドルが大きすぎます。";
        case ErrorKind::BadPlan: return "ブリッジ計画が図面に合いません。";
        case ErrorKind::UnusableFile: return "ファイルを使えません。";
        case ErrorKind::GapTooNarrow: return "ブリッジ幅が図面の座標の精度より小さく、ギャップになりません。";
        case ErrorKind::PartsFall: return "シートから落ちる部品があります。";
        case ErrorKind::Cancelled: return "変換を取り消しました。";
    }
    return "変換に失敗しました。";
}

}  // namespace

std::string conversionFailureText(const ConversionError& error) {
    std::string text = "ファイルを変換できませんでした。\n\nファイル: " + error.file + "\n";
    if (error.line > 0) text += "行: " + std::to_string(error.line) + "\n";
    text += "理由: ";
    text += reason(error.kind);
    if (!error.detail.empty()) text += "\n(" + error.detail + ")";
    return text;
}

}  // namespace talvor
