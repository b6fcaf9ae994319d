"""The word table (assets/lang/words.json) and the localizers the scene's labels carry.

Every text the game shows is a word here, in English and Korean. The first eleven keep the indices code names
(LocalizeConstant): 0 sound, 1 haptic, 2 on, 3 off, 5 speed, 6 size, 8 watch-ads prefix, 9 and 10 the two halves of
"shoot N more" (joined with the number and no spaces); 4 and 7 are scene words. Then the scene's labels, then one
word per target name, taken from the stage records: a new target needs its Korean in TARGET_KO, and the build
stops with its name until it has one.

Korean is short and natural for a casual game, never English spelled in Hangul (names and loanwords aside).
"""

ENGLISH = "English"
KOREAN = "Korean"
KOREAN_FONT = "font:WenQuanYiMicroHei"

# (English, Korean). The order is the index order: append, never insert, so indices stay put.
CODE_WORDS = [
    ("Sound", "사운드"),  # 0
    ("Haptic", "진동"),  # 1
    ("ON", "켜짐"),  # 2
    ("OFF", "꺼짐"),  # 3
    ("PAUSED", "일시 정지"),  # 4: the pause title
    ("Speed", "속도"),  # 5
    ("Size", "크기"),  # 6
    ("RIFLES", "총"),  # 7: the rifle page's title
    ("WATCH ADS ", "광고 보기 "),  # 8
    ("SHOOT ", "앞으로 "),  # 9
    (" MORE!", "발 더!"),  # 10
]

SCENE_WORDS = [
    ("TAP TO START", "탭해서 시작"),
    ("HOW TO PLAY", "게임 방법"),
    ("Tap to stop the sliding line", "탭해서 움직이는 선을 멈춰요"),
    ("Tap again to stop the other one", "한 번 더 탭해서 다른 선도 멈춰요"),
    ("Where they cross, you hit!", "두 선이 만나는 곳에 맞아요!"),
    ("Hit the gold centre for an S", "금색 한가운데를 맞히면 S 등급!"),
    ("TAP TO CONTINUE", "탭해서 계속"),
    ("NEW!", "신규!"),
    ("Tap anywhere to stop the line", "아무 곳이나 탭해서 선을 멈춰요"),
    ("Tap when the line crosses the target", "선이 표적을 지날 때 탭해요"),
    ("RETRY", "다시 하기"),
    ("NEXT", "다음"),
    ("COMING SOON", "업데이트 예정"),
    ("Play again from stage 1", "1 스테이지부터 다시 하기"),
    ("SO CLOSE!", "아까워요!"),
    ("TRY AGAIN", "다시 도전"),
    ("LOADING...", "불러오는 중..."),
    ("STAGE", "스테이지"),
    # The pause panel's pages and dialogs (their scene parts come with the pause panel).
    ("RESUME", "계속하기"),
    ("STAGES", "스테이지"),
    ("SETTINGS", "설정"),
    ("NOTICE", "알림"),
    ("Quit the game?", "게임을 종료할까요?"),
    ("YES", "예"),
    ("NO", "아니요"),
    ("WHAT'S NEW", "새로운 소식"),
    ("Pick any stage you reached and", "도달한 스테이지를 골라 보고"),
    ("browse rifles from the corner buttons", "구석 버튼으로 총을 둘러보세요"),
    ("OK", "확인"),
    ("QUIT THE GAME?", "게임을 종료할까요?"),
    ("Your progress is saved.", "진행 상황은 저장되어 있어요."),
    ("QUIT", "종료"),
    ("CANCEL", "취소"),
    ("Rifle changed", "총을 바꿨어요"),
    # The ads' skip buttons.
    ("TOO HARD?", "너무 어려워요?"),
    ("SKIP", "건너뛰기"),
    # The rifle rewards: the new-rifle card, the daily calendar, the rifle page's ways to earn a rifle.
    ("NEW RIFLE!", "새 총 획득!"),
    ("DAILY REWARD", "출석 보상"),
    ("Come back every day for a new rifle", "매일 들러서 새 총을 받아요"),
    ("CLAIM", "받기"),
    ("DAY 1", "1일차"),
    ("DAY 2", "2일차"),
    ("DAY 3", "3일차"),
    ("DAY 4", "4일차"),
    ("DAY 5", "5일차"),
    ("DAY 6", "6일차"),
    ("DAY 7", "7일차"),
    ("FOLLOW US", "팔로우하기"),
    # The publisher's promotion and the developer strip of internal builds.
    ("More games", "다른 게임"),
    ("REQUEST REVIEW", "리뷰 요청"),
    ("NEXT PROMO", "다음 홍보"),
    # The special stages' signs and chat lines (stages_special.py).
    ("BOSS", "부장님"),
    ("Where is the report?", "보고서 어디 있어요?"),
    ("Sorry, I overslept...", "죄송해요, 늦잠 잤어요..."),
    ("Almost done!", "거의 다 했어요!"),
    ("It's on your desk already.", "벌써 책상 위에 있어요."),
    ("Who is this?", "누구세요?"),
    ("AGAIN?!", "또요?!"),
    ("You said that yesterday.", "어제도 그렇게 말했잖아요."),
    ("Great job! Take a day off.", "잘했어요! 하루 쉬어요."),
    ("YOU'RE FIRED.", "당신은 해고예요."),
    ("Enjoying the game? Rate us!", "재밌나요? 별점을 주세요!"),
    ("Chat", "채팅"),
    ("An ad? Skip it!", "광고예요? 건너뛰세요!"),
    ("SKIP", "건너뛰기"),
    ("SUBSCRIBE", "구독"),
    ("SUBSCRIBED", "구독 중"),
    ("NEW STAGES COMING SOON!", "새 스테이지가 곧 나와요!"),
    ("The developer is on it.", "개발자가 만드는 중이에요."),
]
SCENE_WORDS += __import__("scene_engage").WORDS  # the rate, channel and share prompts, the reminders

# Target names as the records spell them -> Korean. The English shown is the name in capitals.
TARGET_KO = {
    "alarm clock": "자명종",
    "apple": "사과",
    "archery": "양궁 과녁",
    "bean can": "콩 통조림",
    "bell": "종",
    "cat cut-out": "고양이 판자",
    "cat's target": "고양이의 과녁",
    "cellar spider": "유령거미",
    "circus hoops": "서커스 고리",
    "five stars": "별 다섯 개",
    "ghost": "유령",
    "ladybug": "무당벌레",
    "mole": "두더지",
    "paint spray": "스프레이 페인트",
    "paper boat": "종이배",
    "paper target": "종이 과녁",
    "paul": "폴",
    "phone": "휴대폰",
    "pizza": "피자",
    "range panels": "사격장 과녁판",
    "red balloon": "빨간 풍선",
    "red bean can": "빨간 콩 통조림",
    "snowman": "눈사람",
    "spider": "거미",
    "thief": "도둑",
    "toilet roll": "두루마리 휴지",
    "toy car": "장난감 자동차",
    "traffic light": "신호등",
    "trophy": "트로피",
    "tyre": "타이어",
    "wanted no.3": "현상수배 3호",
    "water drop": "물방울",
    "boomerang": "부메랑",
    "clay pigeon": "클레이 표적",
    "flying fish": "날치",
    "wandering ghost": "떠도는 유령",
    "spring": "용수철",
    "party balloon": "파티 풍선",
    "garden spider": "호랑거미",
    "tossed phone": "날아가는 휴대폰",
    "ant": "개미",
    "last leaf": "마지막 잎새",
    "floating leaf": "떠다니는 나뭇잎",
    # The memory and swinging stages.
    "burger": "햄버거",
    "candle": "양초",
    "candles": "촛대",
    "christmas star": "크리스마스 별",
    "christmas tree": "크리스마스 트리",
    "fireplace bell": "벽난로 종",
    "fly": "파리",
    "golden bubble": "황금 비눗방울",
    "hot dog": "핫도그",
    "ketchup or mustard": "케첩 아니면 머스터드",
    "paper plane": "종이비행기",
    "party balloon": "파티 풍선",
    "pendulum": "진자",
    "roly-poly": "오뚝이",
    "sad grape": "슬픈 포도",
    "soap": "비누",
    "turning pizza": "빙글빙글 피자",
    "waffles": "와플",
    # The reaction stages (stages_reaction.py).
    "belly monster": "배꼽 괴물",
    "ringing clock": "울리는 시계",
    "security camera": "보안 카메라",
    "light bulb": "전구",
    "window": "창문",
    "spray can": "스프레이 캔",
    "toothpaste": "치약",
    "whipped cream": "휘핑크림",
    "pinwheel": "바람개비",
    "messy folder": "지저분한 폴더",
    "desktop icons": "바탕화면 아이콘",
    "shivering cat": "떨고 있는 고양이",
    "earphones": "이어폰",
    "cinema phone": "영화관 휴대폰",
    "fortune cookie": "포춘 쿠키",
    "missing star": "빠진 별",
    "eye chart": "시력표",
    # The launch and special stages.
    "football": "축구공",
    "popcorn": "팝콘",
    "cereal": "시리얼",
    "popcorn bucket": "팝콘 통",
    "toilet paper holder": "휴지걸이",
    "boss": "부장님",
    "message": "메시지",
    "skip button": "건너뛰기 버튼",
    "channels": "채널",
    "developer": "개발자",
}

# The reaction stages' signs: key -> (English, Korean). Each sign is drawn once per language and the scene's
# SpriteLocalizer shows the one in force.
REACTION_SIGNS = {
    "monster": ("DON'T POKE", "찌르지 마시오"),
    "ouch": ("OUCH!", "아야!"),  # the monster's pop-up
    "clock": ("EXAM TODAY!", "오늘 시험!"),
    "cctv": ("SMILE, YOU'RE ON CAMERA", "웃으세요, 촬영 중"),
    "bulb": ("LIGHTS OUT, PLEASE", "불 좀 꺼 주세요"),
    "window": ("NO BALL GAMES", "공놀이 금지"),
    "spray": ("MODERN ART", "현대 미술"),
    "toothpaste": ("BRUSH TWICE A DAY", "하루 두 번 양치"),
    "cream": ("SOMETHING'S MISSING", "뭔가 빠졌어요"),
    "pinwheel": ("NO WIND TODAY", "오늘은 바람이 없어요"),
    "folder": ("DELETE ME", "나를 지워 줘"),
    "icons": ("TIDY UP", "정리하기"),
    "cat": ("FREE HUGS", "안아 주세요"),
    "earphones": ("UNTANGLE ME", "풀어 줘요"),
    "cinema": ("PHONES OFF", "휴대폰을 꺼 주세요"),
    "cookie": ("BREAK FOR LUCK", "깨뜨려 행운을"),
    "stars": ("ONE IS MISSING", "하나가 없어요"),
    "chart": ("FIND THE V", "V를 찾아요"),
}

# The fortune cookie's slips: (English, Korean), the same fortune in both, as many of each.
FORTUNES = [
    ("Good luck is coming your way", "곧 행운이 찾아와요"),
    ("Your aim will be true today", "오늘은 백발백중이에요"),
    ("A pleasant surprise awaits", "기분 좋은 일이 기다려요"),
    ("Patience brings the best shot", "기다림이 최고의 한 발을 만들어요"),
    ("Someone is thinking of you", "누군가 당신을 생각하고 있어요"),
    ("You will find what you seek", "찾던 것을 곧 찾게 돼요"),
]


def target_english(name):
    return name.upper()


class Table:
    """The words in index order, with lookups by their English text."""

    def __init__(self, target_names):
        missing = sorted(n for n in set(target_names) if n not in TARGET_KO)
        if missing:
            raise SystemExit("words.py: no Korean for the target name(s) %s: add them to TARGET_KO" % missing)
        self.pairs = CODE_WORDS + SCENE_WORDS
        for name in sorted(set(target_names)):
            self.pairs.append((target_english(name), TARGET_KO[name]))
        # Code words come first, so a scene text that is also a code word ("PAUSED") takes the code's index.
        self.index = {}
        for i, (en, _ko) in enumerate(self.pairs):
            self.index.setdefault(en, i)

    def word(self, english):
        """The index of a text, or None when it is not a word (digits, units)."""
        return self.index.get(english)

    def target_word(self, name):
        return self.index[target_english(name)]

    def document(self):
        return {"words": [{"str": [{"lang": ENGLISH, "str": en}, {"lang": KOREAN, "str": ko}]}
                          for en, ko in self.pairs]}


# The table of this build, set by main before the scene is written.
TABLE = None


def use(table):
    global TABLE
    TABLE = table


def font_localizer(size):
    """Korean in the CJK font at the label's size (the font has no bold face; its strokes read well without)."""
    return {"type": "FontLocalizer", "spec": [{"lang": KOREAN, "font": KOREAN_FONT, "fontSize": size}]}


def localizers(text, size):
    """The components a label of `text` carries: the word (when it is one) and the Korean font."""
    comps = [font_localizer(size)]
    index = TABLE.word(text) if TABLE else None
    if index is not None:
        comps.insert(0, {"type": "TextLocalizer", "wordIndex": index})
    return comps
