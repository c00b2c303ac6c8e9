"""memberdesk on a pipe: a whole session as a user sees it."""
import unittest

import termtest

RULE = "-" * 43
MAIN = (RULE + "\n            [ 회원 관리 시스템 ]\n\n1. 회원 가입\n2. 회원 목록 확인\n"
        "3. 회원 정보 수정\n0. 시스템 종료\n\n" + RULE + "\n> 번호 선택 : ")
JOIN_Q = "\n가입을 계속 하시겠습니까? (1. Yes 2. No)\n" + RULE + "\n> 번호 선택 : "
JOIN = ("\n아이디를 입력하십시오 : 이름을 입력하십시오 : 나이를 입력하십시오 : "
        "성별을 입력하십시오 : 전화번호를 입력하십시오(-제외) : ")
LIST_Q = "\n1. 전체 회원정보 조회 2. 개인 회원정보 조회\n" + RULE + "\n> 번호 선택 : "
CHANGE = ("\n수정하실 정보는 무엇입니까?\n" + RULE + "\n1.이름\n2.나이\n3.성별\n4.전화번호\n"
          "5.종료\n" + RULE + "\n> 번호 선택 : ")


def fields(i, n, a, g, p):
    return "아이디 : %s\n이름 : %s\n나이 : %s\n성별 : %s\n전화번호 : %s\n" % (i, n, a, g, p)


class MemberDeskPipe(unittest.TestCase):
    def test_session(self):
        r = termtest.run("memberdesk",
                         "1\n1\nhong 홍길동 25 남 010-1234-5678\n1\nkimsatgat 김삿갓입니다 "
                         "70 남 01099998888\n2\n3\nhong\n2\n26\n5\n"
                         "2\n2\n김삿갓입\n2\n2\nnobody\n2\n1\n")
        self.assertEqual(r.status, 0, r)
        expected = (
            MAIN + JOIN_Q + JOIN + JOIN_Q + JOIN + JOIN_Q
            + MAIN + "수정하실 회원의 아이디를 입력하십시오 : " + CHANGE
            + "\n수정하실 나이을 입력하십시오 : " + CHANGE
            + MAIN + LIST_Q + "\n아이디 혹은 이름을 입력하십시오 : \n"
            + fields("kimsatgat", "김삿갓입", "70", "남", "01099998888")
            + MAIN + LIST_Q + "\n아이디 혹은 이름을 입력하십시오 : \n회원 정보가 없습니다\n\n"
            + MAIN + LIST_Q + "\n총 회원수 : 2\n\n" + RULE + "\n"
            + fields("hong", "홍길동", "26", "남", "010-1234-5678") + "\n"
            + fields("kimsatgat", "김삿갓입", "70", "남", "01099998888") + "\n"
            + MAIN)
        self.assertEqual(r.out, expected)

    def test_long_input_and_end_in_a_dialogue(self):
        r = termtest.run("memberdesk", "x" * 100000 + "\n1\n1\n" + "가" * 60000 + "\n")
        self.assertEqual(r.status, 0, r)
        self.assertEqual(r.out, MAIN + MAIN + JOIN_Q + "\n아이디를 입력하십시오 : 이름을 입력하십시오 : ")


if __name__ == "__main__":
    termtest.main()
