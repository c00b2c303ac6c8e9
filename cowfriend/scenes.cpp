// The eleven pictures the story is told over, and Cs, which draws one.
#include <array>

#include "cowfriend.h"

namespace cowfriend {
namespace {

constexpr int kSceneRows = 27;
constexpr int kSceneCount = 11;

// Scene 2 shows the player's name after the cow's label on this row.
constexpr int kNameScene = 2;
constexpr int kNameRow = 12;

// Only the rows that hold something; every other row of a scene is empty.
struct SceneRow {
  int scene;
  int row;  // 1 to 27
  const char* text;
};

constexpr auto kScenes = std::to_array<SceneRow>({
    // 0: nothing; the talk line stands alone at the bottom
    // 1: the cow dancing in
    {1, 7, "\t\t\t\t ⊂_|"},
    {1, 8, "\t\t\t\t　 ＼＼ Λ＿Λ"},
    {1, 9, "\t\t\t\t　　 ＼( 'ㅅ' )소둠칫 "},
    {1, 10, "\t\t\t\t　　　 >　⌒| "},
    {1, 11, "\t\t\t\t　　　/ 　 へ＼ "},
    {1, 12, "\t\t\t\t　　 /　　/　＼＼ "},
    {1, 13, "\t\t\t\t　　 |　ノ　　 |_つ"},
    {1, 14, "\t\t\t\t　　/　/소둠칫 "},
    {1, 15, "\t\t\t\t　 /　/| "},
    {1, 16, "\t\t\t\t　(　(| "},
    {1, 17, "\t\t\t\t　|　|、＼"},
    {1, 18, "\t\t\t\t　| | ＼ ⌒) "},
    {1, 19, "\t\t\t\t　| |　　) / "},
    {1, 20, "\t\t\t\t`ノ )　　L|"},
    // 2: the two at a café; the only scene with a variable part
    {2, 12, "\t\t\t\t    소       "},  // the name follows
    {2, 13, "\t\t\t\t     ∧∧ "},
    {2, 14, "\t\t\t\t　(´'ω') ('ω' `)"},
    {2, 15, "\t\t\t\t　||(つ@D O@と)||"},
    {2, 16, "\t\t\t\t||￣|UU　 UU|￣||"},
    {2, 23, "\t\t\t\t   이곳은 카페다."},
    // 3: talking over a table
    {3, 11, "\t\t\t\t　　　　　∧_∧"},
    {3, 12, "\t\t\t\t　　　 ⊂('ω'`)つ-?"},
    {3, 13, "\t\t\t\t　　 ／／/　　/_/　|"},
    {3, 14, "\t\t\t\t　　 L /⊂ ノL｜／|"},
    {3, 15, "\t\t\t\t 　／￣￣旦￣￣￣／|"},
    {3, 16, "\t\t\t\t  ／＿＿＿＿＿＿／ ||"},
    {3, 17, "\t\t\t\t  ||―――――-|"},
    {3, 23, "\t\t\t\t      대화중..."},
    // 4: after the film; the player has turned into a squid
    {4, 9, "\t\t\t\t　　／⌒?"},
    {4, 10, "\t\t\t\t　／　　　＼"},
    {4, 11, "\t\t\t\t/　　　　  ＼"},
    {4, 12, "\t\t\t\t( /　　　　  　)"},
    {4, 13, "\t\t\t\t/　　　　　｜”"},
    {4, 14, "\t\t\t\tf　　　　　｜"},
    {4, 15, "\t\t\t\t| ●　　●  ｜"},
    {4, 16, "\t\t\t\t|　 ▽　　　｜"},
    {4, 17, "\t\t\t\t｜＿＿ 　 　ノ"},
    {4, 18, "\t\t\t\t｜｜｜丁丁￣l＼"},
    {4, 19, "\t\t\t\tく(_(_(＿L＿)ノ"},
    {4, 21, "\t\t  영화를 보고 나왔더니  일시적으로 오징어가 되었다."},
    // 5: a magic wand scattering the syllables 집, 에, 가, 자
    {5, 11, "\t\t\t Λ＿Λ"},
    {5, 12, "\t\t\t（ㆍωㆍ)つ━☆*。"},
    {5, 13, "\t\t\t⊂　　 ノ 　　　.집"},
    {5, 14, "\t\t\t　し-Ｊ　　　°。에 *´¨)"},
    {5, 15, "\t\t\t　　　　　　..　.· ´¸.·가*´¨) ¸.·*¨)"},
    {5, 16, "\t\t\t　　　　　　　　　　(¸.·´ (자¸.'*"},
    // 6: ending, best: the cow wiggles with hearts
    {6, 9, "\t\t\t\t　　 ∧,_,∧"},
    {6, 10, "\t\t\t\t ♥ (`.ω.´)　 ｎ__"},
    {6, 11, "\t\t\t\t　η ＞　 ⌒＼/ ,_∃"},
    {6, 12, "\t\t\t\t(∃)/ ∧　　＼_/"},
    {6, 13, "\t\t\t\t　＼_/　＼　　| 씰룩씰룩"},
    {6, 14, "\t\t\t\t　　　　／ 　 |"},
    {6, 15, "\t\t\t\t너 좋아／ ／　／"},
    {6, 16, "\t\t\t\t　  (　(　〈"},
    {6, 17, "\t\t\t\t　　　＼ ＼　＼ ♥"},
    {6, 18, "\t\t\t\t 최고　(＿(＿＿)"},
    // 7: ending, good: a happy dance under stars
    {7, 10, "\t\t\t\t　　　　 ∧___∧ ☆"},
    {7, 11, "\t\t\t\t　　 　 (☆.ω.)ノ"},
    {7, 12, "\t\t\t\t　　　　 ( つ　/"},
    {7, 13, "\t\t\t\t　　　　 (　 ノ"},
    {7, 14, "\t\t\t\t　　　　 (/(/"},
    {7, 15, "\t\t\t\t　　　　　☆"},
    {7, 16, "\t\t\t\t　☆　　　│　　　☆"},
    {7, 17, "\t\t\t\t　　＼ 　　　　 ／"},
    {7, 19, "\t\t\t\t       죠아죠아~"},
    // 8: ending, lukewarm: peeking from behind a wall
    {8, 11, "\t\t\t\t┳┻|"},
    {8, 12, "\t\t\t\t┻┳|　"},
    {8, 13, "\t\t\t\t┳┻|ヘミ∧"},
    {8, 14, "\t\t\t\t┻┳| - ω- )"},
    {8, 15, "\t\t\t\t┳┻| ⊂ノ　"},
    {8, 16, "\t\t\t\t┻┳| Ｊ."},
    {8, 20, "\t\t\t너...쫌...그래....음....응....."},
    // 9: ending, bad: crying
    {9, 12, "\t\t\t\t　º 。,∧＿∧  º。"},
    {9, 13, "\t\t\t\t　º.（。´Д｀。）"},
    {9, 14, "\t\t\t\t　　 （つ　　 ⊃"},
    {9, 15, "\t\t\t\t　　　　 `(⌒ノ "},
    {9, 16, "\t\t\t\t　　　　　　` J"},
    {9, 20, "\t\t\t\t너 싫어 ㅠㅠㅠㅠㅠㅠㅠ"},
    // 10: ending, worst: the cow aims a gun
    {10, 12, "\t\t\t\t∧__∧"},
    {10, 13, "\t\t\t\t( .ω.)"},
    {10, 14, "\t\t\t\t(っ■〓〓〓ㅡ┻┳=一　　˚˚˚˚˚"},
    {10, 15, "\t\t\t\t/　 )∇∇∇∇∇∇"},
    {10, 16, "\t\t\t\t( /￣∪"},
    {10, 20, "\t\t\t\t\t죽어랏!!!!!!!"},
});

const char* scene_row(int scene, int row) {
  for (const SceneRow& r : kScenes)
    if (r.scene == scene && r.row == row) return r.text;
  return "";
}

}  // namespace

void Cs(con::Console& con, const Cowfriend& g, int n) {
  con.set_color(con::kBrightWhite);
  if (n < 0 || n >= kSceneCount) return;
  for (int row = 1; row <= kSceneRows; ++row) {
    con.write(scene_row(n, row));
    if (n == kNameScene && row == kNameRow) con.write(g.name);
    con.write("\n");
  }
}

}  // namespace cowfriend
