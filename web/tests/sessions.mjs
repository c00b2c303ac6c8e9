// Each program's main path, as typed into its page: what is typed, and
// the rows the terminal must show in order.  The texts are those the pipe
// end-to-end tests expect, as a terminal shows them: each answer echoed
// after its prompt.  Shared by the tests of every browser engine.
const G = '숫자 입력(1부터 30까지) :';
const PAUSE = '계속하려면 아무 키나 누르십시오 . . .';
const LEAGUE_HEAD = ['='.repeat(60), '   팀 명    경기수 승점   승    무    패  골득실 득점  실점',
                     '='.repeat(60)];
const CLUBS = {
  tottenham: ' tottenham    38    71    23     2    13    28    67    39',
  chelsea: '   chelsea    38    72    21     9     8    24    63    39',
  liverpool: ' liverpool    38    97    30     7     1    67    89    22',
  arsenal: '   arsenal    38    70    21     7    10    22    73    51',
  man_utd: '   man_utd    38    66    19     9    10    11    65    54',
  man_city: '  man_city    38    98    32     2     4    72    95    23',
};
const MAY_2024 = ['============< 2024.  5 >============', '-'.repeat(36),
                  '  Sun  Mon  Tue  Wed  Thu  Fri  Sat', '-'.repeat(36),
                  '                   1    2    3    4', '    5    6    7    8    9   10   11'];
const REGISTER = ['1', '11', '1111', '2', '11', '1111'];

function fields(id, name, age, sex, phone) {
  return [`아이디 : ${id}`, `이름 : ${name}`, `나이 : ${age}`, `성별 : ${sex}`,
          `전화번호 : ${phone}`];
}

// name, what is typed (a line, or {key}), the rows expected in order, and
// the exit status (null: the program goes on waiting).
export const sessions = [
  {
    name: 'guessnum',
    typed: ['30', '10', 'abc', '19'],
    rows: [G + '30', '30보다 작습니다!', G + '10', '10 보다 큽니다!', G + 'abc', G + '19',
           '정답입니다!', '시도한 횟수는 4회 입니다.'],
    status: 0,
  },
  {
    name: 'strcompare',
    typed: ['안녕', 'hello', {key: 'x'}],
    rows: ['첫 번째 비교할 문자열 입력 : 안녕', '두 번째 비교할 문자열 입력 : hello',
           'hello가 더 큽니다.', PAUSE],
    status: 0,
  },
  {
    name: 'drills',
    typed: ['38888 3', {key: 'x'}],
    rows: ['화폐종류별 매수 계산 프로그램', '월급을 입력하세요 : 38888 3', '10000원권  3 매',
           '5000원권  1 매', '1000원권  3 매', '500원권  1 매', '100원권  3 매', '50원권  1 매',
           '10원권  3 매', '5원권  1 매', '1원권  3 매', '삼각형프로그램', '숫자 입력 :',
           '--------triangle1 (Left down Triangle)------', '', '*', '**',
           '--------SandGlass------', '*****', ' ***', '  *', PAUSE],
    status: 0,
  },
  {
    name: 'meetroom',
    typed: [...REGISTER, '3 2024 5', '17', '4', '2024 5', '17', '0', ''],
    rows: ['===[ 회의실 예약 시스템 ]===', '# 11번이 등록되었습니다!',
           '>> 현재 등록된 사번(비밀번호) :    11(****)', '# 로그인 되었습니다!',
           '[ 회의실 예약 ]', ...MAY_2024, '   12   13   14   15   16   17   18',
           '# 날짜를 선택하세요 : 17', '@ 회의실 예약이 등록되었습니다!',
           '[ 회의실 예약 상태 조회 ]', ...MAY_2024, '   12   13   14   15   16  *17   18',
           '# 날짜를 선택하세요 : 17', '@ 1건의 예약된 스케줄이 있습니다!'],
    status: 0,
  },
  ...[
    ['windowseat', ['3', '2024,5', '17', '4', '2024 5', '17'],
     '@ 창가석 예약이 등록되었습니다!', '@ 1건의 예약된 스케줄이 있습니다!'],
    ['windowseat7', ['3', '2024,5', '17', '4', '2024 5', '17'],
     '@ 창가석 예약이 등록되었습니다!', '@ 1건의 예약된 스케줄이 있습니다!'],
    ['meetroom2', ['3', '2024 5', '17', '3', '2024 5', '17', '4', '2024 5'],
     '@ 회의실 예약이 등록되었습니다!', '@ 1건의 예약된 스케줄이 있습니다!'],
    ['rentcar', ['3', '2024 5', '17', '4', '2024 5', '17'],
     '# 회의실 예약이 등록되었습니다.', '# 1건의 예약된 일정이 있습니다.'],
  ].map(([name, actions, booked, count]) => ({
    name,
    typed: [...REGISTER, ...actions, '0'],
    rows: [booked, '   12   13   14   15   16  *17   18', count],
    status: 0,
  })),
  {
    name: 'leaguetable',
    typed: ['1', '3', '5', '7', 'abc', '0'],
    rows: ['===[ EPL 리그 순위 조회 ]===', '> 번호 선택 : 1', ...LEAGUE_HEAD,
           ...['tottenham', 'chelsea', 'liverpool', 'arsenal', 'man_utd', 'man_city'].map((c) => CLUBS[c]),
           '> 번호 선택 : 3', ...LEAGUE_HEAD,
           ...['man_city', 'liverpool', 'tottenham', 'arsenal', 'chelsea', 'man_utd'].map((c) => CLUBS[c]),
           '> 번호 선택 : 5', 'UCL 진출팀은 :', '>> man_city', '>> liverpool', '>> chelsea',
           '>> tottenham', '> 번호 선택 : 7', '@ 메뉴 번호가 아닙니다!', '> 번호 선택 : abc',
           '@ 메뉴 번호가 아닙니다!', '> 번호 선택 : 0'],
    status: 0,
  },
  {
    name: 'memberdesk',
    typed: ['1', '1', 'hong 홍길동 25 남 010-1234-5678', '1',
            'kimsatgat 김삿갓입니다 70 남 01099998888', '2', '3', 'hong', '2', '26', '5',
            '2', '2', '김삿갓입', '2', '2', 'nobody', '2', '1', '0'],
    rows: ['            [ 회원 관리 시스템 ]', '아이디를 입력하십시오 : hong 홍길동 25 남 010-1234-5678',
           '수정하실 나이을 입력하십시오 : 26',
           '아이디 혹은 이름을 입력하십시오 : 김삿갓입', '',
           ...fields('kimsatgat', '김삿갓입', '70', '남', '01099998888'),
           '아이디 혹은 이름을 입력하십시오 : nobody', '', '회원 정보가 없습니다',
           '총 회원수 : 2', '', '-'.repeat(43),
           ...fields('hong', '홍길동', '26', '남', '010-1234-5678'), '',
           ...fields('kimsatgat', '김삿갓입', '70', '남', '01099998888')],
    status: 0,
  },
  {
    name: 'parkguide',
    typed: ['1', '1234', '0', '7', '3', '4', '1234', '2', '1234', '3', '5'],
    rows: [' 1. 주차', '번호 입력 : 1', '', '차량 번호 입력 : 1234', '', '주차 가능 공간',
           'B1층 : 10자리', '주차 번호 입력(다음 층 0) : 0',
           '===================[B2층]===================', '주차 번호 입력(다음 층 0) : 7',
           '================[주차 완료]=================',
           '===================[B2층]===================',
           ' 6[    ]  7[1234]  8[    ]  9[    ] 10[    ]',
           '================[출차 완료]=================',
           '===================[B2층]===================',
           ' 6[    ]  7[    ]  8[    ]  9[    ] 10[    ]'],
    status: 0,
  },
];
