-- Migration: indexes for the lookups of the register synchronisation: the
-- Migration: keys by which collected rows are found again, the flags of rows
-- Migration: still to collect, and the links followed when a product, a
-- Migration: promotion or a sale item is removed or posted.
CREATE INDEX IF NOT EXISTS idx_caixa_codmodeloserie ON caixa (codmodeloserie);

CREATE INDEX IF NOT EXISTS idx_movimentoacumulado_caixa_datainicial ON movimentoacumulado (codcaixa, datainicial);
CREATE INDEX IF NOT EXISTS idx_movimentoacumulado_naoexportado ON movimentoacumulado (codmovimentoacumulado) WHERE exportado IS FALSE;
CREATE INDEX IF NOT EXISTS idx_operadordecaixa_movimento ON operadordecaixa (codmovimentoacumulado, datahoraaberutra);

CREATE INDEX IF NOT EXISTS idx_venda_modeloserie_numeronf_caixa ON venda (codmodeloserie, numeronf, codcaixa);
CREATE INDEX IF NOT EXISTS idx_venda_naosincronizada ON venda (codvenda) WHERE sincronizado IS FALSE;
CREATE INDEX IF NOT EXISTS idx_produtovenda_venda_item ON produtovenda (codvenda, codprodutovenda);
CREATE INDEX IF NOT EXISTS idx_nfce_codvenda ON nfce (codvenda);
CREATE INDEX IF NOT EXISTS idx_xmlvenda_codvenda_data ON xmlvenda (codvenda, data);
CREATE INDEX IF NOT EXISTS idx_pgtomovimentoecf_venda_forma_datahora ON pgtomovimentoecf (codvenda, codformapagamento, datahora);
CREATE INDEX IF NOT EXISTS idx_contasareceber_pgto ON contasareceber (codpgtomovimentoecf);
CREATE INDEX IF NOT EXISTS idx_contasareceber_venda_pgto_documento ON contasareceber (codvenda, codpgtomovimentoecf, documento);
CREATE INDEX IF NOT EXISTS idx_contasareceber_cliente_aberto ON contasareceber (codcliente) WHERE valorrecebido = 0;
CREATE INDEX IF NOT EXISTS idx_cheque_pgto ON cheque (codpgtomovimentoecf);
CREATE INDEX IF NOT EXISTS idx_cheque_venda_pgto ON cheque (codvenda, codpgtomovimentoecf);
CREATE INDEX IF NOT EXISTS idx_livrocaixa_pgto ON livrocaixa (codpgtomovimentoecf);
CREATE INDEX IF NOT EXISTS idx_cupomdetroca_pgto ON cupomdetroca (codpgtomovimentoecf);
CREATE INDEX IF NOT EXISTS idx_logst_venda_solicitacao ON logst (codvenda, datahorasolicitacao);
CREATE INDEX IF NOT EXISTS idx_logst_fechamento ON logst (datafechamento, codcaixafechamento);

CREATE INDEX IF NOT EXISTS idx_codigobarra_codproduto ON codigobarra (codproduto);
CREATE INDEX IF NOT EXISTS idx_codigobarra_codigobarra ON codigobarra (codigobarra);
CREATE INDEX IF NOT EXISTS idx_produtoorigemfinal_final ON produtoorigemfinal (codprodutofinal);
CREATE INDEX IF NOT EXISTS idx_produtoorigemfinal_origem ON produtoorigemfinal (codprodutoorigem);
CREATE INDEX IF NOT EXISTS idx_alteracaoquantidade_codproduto ON alteracaoquantidade (codproduto);
CREATE INDEX IF NOT EXISTS idx_promocaoproduto_codpromocao ON promocaoproduto (codpromocao);
CREATE INDEX IF NOT EXISTS idx_promocaoproduto_codproduto ON promocaoproduto (codproduto);
CREATE INDEX IF NOT EXISTS idx_producaoproduto_codproducao ON producaoproduto (codproducao);
CREATE INDEX IF NOT EXISTS idx_loteprodutovendanf_sequencia ON loteprodutovendanf (sequenciaprodutovenda);
